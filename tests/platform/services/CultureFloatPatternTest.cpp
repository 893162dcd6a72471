// The plain-pattern writer must give exactly the general writer's text: same 7-digit start,
// same second rounding, same signs and separators.
#include "platform/services/internal/CultureFloatPattern.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace cr::culture_detail {
namespace {

// An unknown name is recorded as a failure, yet a usable reference is still returned, so the test
// carries on without dereferencing null.
const Culture& named(const char* name) {
  const Culture* c = Culture::byName(name);
  EXPECT_NE(c, nullptr) << name;
  return c ? *c : Culture::invariant();
}

// The pattern must be one the plain writer accepts, since a false return fails here. ASSERT leaves
// only this helper, so the caller's loop goes on to the next value. The message gives the raw bits
// because a printed float may not identify the value.
void expectSame(float v, std::string_view pattern, const CultureData& c) {
  std::string plain;
  ASSERT_TRUE(formatFloatPlain(v, pattern, c, plain)) << pattern;
  ASSERT_EQ(plain, formatFloatGeneral(v, pattern, c))
      << "bits 0x" << std::hex << std::bit_cast<uint32_t>(v) << " pattern " << pattern << " culture " << c.name;
}

// Values next to the places where the two roundings decide: halves at each decimal, carries
// through nines, and their float neighbours.
std::vector<float> edgeValues() {
  std::vector<float> out = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            HUGE_VALF,
                            -HUGE_VALF,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            1e30f,
                            123456789.0f,
                            99.9995f,
                            9.9995f,
                            9.95f,
                            0.9995f,
                            0.05f,
                            0.0005f,
                            0.00049999f,
                            59.9999f,
                            99999.95f,
                            1234567.5f};
  for (float scale = 1e-4f; scale < 1e6f; scale *= 10)
    for (float m : {0.5f, 1.5f, 2.5f, 9.5f, 99.5f, 0.95f, 9.995f, 0.49999f}) out.push_back(m * scale);
  // The count is fixed first because the loop appends to the list it reads. The neighbours make it
  // three times as long, and the negated copies below double that.
  const std::size_t base = out.size();
  for (std::size_t i = 0; i < base; ++i) {
    out.push_back(std::nextafter(out[i], 0.0f));
    out.push_back(std::nextafter(out[i], HUGE_VALF));
  }
  for (std::size_t i = 0, n = out.size(); i < n; ++i) out.push_back(-out[i]);
  return out;
}

const char* const kGamePatterns[] = {"00.000", "0", "0.0"};
// Each of these must also be accepted by formatFloatPlain; patterns it declines belong in
// OtherPatternsGoTheGeneralWay.
const char* const kOtherPlainPatterns[] = {"#", "#.##", "0.", "#0.0#", "000", "0.000000", "##0.0000000000"};

TEST(CulturePlainPattern, SameTextAsGeneralOnEdgeValues) {
  const std::vector<float> values = edgeValues();
  for (const char* name : {"", "en-US", "de-DE", "fr-FR", "sv-SE", "ru-RU"}) {
    const CultureData& c = named(name).data();
    for (float v : values) {
      for (const char* p : kGamePatterns) expectSame(v, p, c);
      for (const char* p : kOtherPlainPatterns) expectSame(v, p, c);
    }
  }
}

TEST(CulturePlainPattern, SameTextAsGeneralAcrossFloatBits) {
  // Every 997th bit pattern spans every exponent, both signs, NaNs and denormals.
  const CultureData& en = named("en-US").data();
  const CultureData& sv = named("sv-SE").data();  // a multi-byte minus sign
  // The counter is 64 bits wide because a 32-bit one could never exceed 0xffffffff: it would wrap
  // around and the loop would not end.
  for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 997) {
    const float v = std::bit_cast<float>(uint32_t(bits));
    for (const char* p : kGamePatterns) expectSame(v, p, en);
    // One value in sixteen also goes through these pairs, which keeps the long sweep affordable.
    if (bits % (997 * 16) == 0) {
      expectSame(v, "0.0", sv);
      expectSame(v, "#.##", en);
    }
  }
}

// Group separators, percent, sections, quotes, escapes, exponents, a second point, trailing text,
// a missing leading digit and the empty pattern are all declined. Declining returns false and
// leaves the output string as it was, so a caller can still use the general writer.
TEST(CulturePlainPattern, OtherPatternsGoTheGeneralWay) {
  std::string out = "kept";
  for (const char* p : {"", ".00", "#,##0.00", "0%", "0;(0)", "0.0.0", "'x'0", "\\00", "0E0", "00.000 s"})
    EXPECT_FALSE(formatFloatPlain(1.5f, p, Culture::invariant().data(), out)) << p;
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace cr::culture_detail
