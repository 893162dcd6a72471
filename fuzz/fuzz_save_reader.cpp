// libFuzzer target for the save file reader: any bytes must decode to none or to a record, never
// crash, hang or run out of memory; a record that decodes must survive being written and read
// again unchanged (compared as bytes, so NaN payloads and -0 count too).
// Seed corpus: tests/fixtures/savefiles/*.vardoData. Run with tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "progress/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<cr::PlayerData> record = cr::decodePlayerData(std::span<const uint8_t>(data, size));
  if (!record) return 0;
  const std::vector<uint8_t> written = cr::encodePlayerData(*record);
  const std::optional<cr::PlayerData> again = cr::decodePlayerData(written);
  if (!again || cr::encodePlayerData(*again) != written) std::abort();
  return 0;
}
