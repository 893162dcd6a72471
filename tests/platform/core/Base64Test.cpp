// Base64 as the services API carries snapshots and replays: every length round-trips, and only
// canonical padded text decodes.
#include "platform/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cr {
namespace {

TEST(Base64Test, RoundTripsAndRefusesWhatIsNotCanonical) {
  std::vector<uint8_t> bytes;
  for (int n = 0; n < 40; ++n) {  // every tail length, with bytes from 0 to 0xff
    auto back = Base64::decode(Base64::encode(bytes), 100);
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, bytes);
    bytes.push_back(uint8_t(n * 37));
  }
  EXPECT_EQ(Base64::encode({'f', 'o', 'o', 'b'}), "Zm9vYg==");
  EXPECT_EQ(Base64::encode({'\0', 0xff, 0x10}), "AP8Q");
  for (const char* bad : {"A", "AA", "AAA", "Zm9", "AA=A", "Zg=A", "A===", "====", "AB==" /* stray bits */,
                          "Zh==", "AA==AA==", "Zm9vYg==Zm9v", "AA\nA", "-_AA", "Zm9v!A=="})
    EXPECT_FALSE(Base64::decode(bad, 100)) << bad;
  EXPECT_FALSE(Base64::decode("Zm9vYmFy", 5));  // six bytes over a cap of five
  EXPECT_TRUE(Base64::decode("Zm9vYmFy", 6));
}

}  // namespace
}  // namespace cr
