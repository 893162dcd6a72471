// Feeds arbitrary bytes to the replay reader, two ways: as a whole file (header, zstd frame,
// checksum) and, so the fuzzer reaches the payload's parser past the checksum, as a payload the
// target wraps in a well-formed file itself. Whatever the bytes, the reader must not crash; a file
// it accepts must hold only values in range and write back to a file that reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include <zstd.h>

#include "replay/ReplayFormat.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void readAndCheck(std::span<const uint8_t> bytes) {
  cr::Replay r;
  std::string error;
  if (cr::decodeReplay(bytes, r, error) != cr::ReplayReadStatus::Ok) {
    check(!error.empty());
    return;
  }
  for (float dt : r.frameDts) check(std::isfinite(dt) && dt >= 0 && dt <= 1);
  for (const cr::DriveSample& d : r.steps) check(std::fabs(d.steer) <= 1 && std::fabs(d.acceleration) <= 1);
  for (const cr::ReplayTap& t : r.taps) check(t.frame < r.frameDts.size());
  for (std::size_t i = 1; i < r.poses.size(); ++i) check(r.poses[i].ms >= r.poses[i - 1].ms);
  for (const cr::GhostPose& p : r.poses) check(std::isfinite(p.position.x) && std::isfinite(p.rotation.w));
  const std::string again = cr::encodeReplay(r);
  cr::Replay back;
  check(cr::decodeReplay(std::span(reinterpret_cast<const uint8_t*>(again.data()), again.size()), back, error) ==
        cr::ReplayReadStatus::Ok);
  check(back.steps == r.steps && back.taps == r.taps && back.frameDts == r.frameDts && back.lapMs == r.lapMs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readAndCheck({data, size});
  if (size < 1 || size > (1u << 20)) return 0;
  std::string file = "CRRP";
  file += char(cr::Replay::kFormatVersion & 0xff);
  file += char(cr::Replay::kFormatVersion >> 8);
  const uint32_t n = uint32_t(size - 1);
  for (int i = 0; i < 4; ++i) file += char((n >> (8 * i)) & 0xff);
  std::string z(ZSTD_compressBound(n), '\0');
  std::size_t zn = ZSTD_compress(z.data(), z.size(), data + 1, n, 1);
  if (ZSTD_isError(zn)) return 0;
  file.append(z.data(), zn);
  readAndCheck(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  return 0;
}
