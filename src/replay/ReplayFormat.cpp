/*
 * Turns a Replay into bytes and back, and answers where the ghost is at a given time. encodeReplay
 * writes the fields in one fixed order through Writer, mostly as small differences in
 * variable-length integers, and compresses that payload behind a short plain header. decodeReplay
 * checks the header and sizes, decompresses, and reads the same order through Reader, checking
 * ranges as it goes. The two must change together, and a changed layout needs a new format number,
 * because the payload holds no field tags. quantisedPose applies the file's rounding to a pose in
 * memory, and Replay::poseAt interpolates between poses.
 */
#include "replay/ReplayFormat.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include <zstd.h>

#include "platform/services/Prefs.h"

namespace cr {

namespace {

constexpr char kMagic[4] = {'C', 'R', 'R', 'P'};
// Magic, format number and uncompressed payload size, in that order; both numbers have their low
// byte first.
constexpr std::size_t kOuterHeader = 4 + 2 + 4;
constexpr std::size_t kMaxName = 128;
constexpr std::size_t kMaxTarget = 512;
constexpr std::size_t kMaxBlob = 1u << 20;  // preferences text, save bytes
constexpr std::size_t kMaxTaps = 100000;
constexpr std::size_t kMaxPoses = 60 * 60 * 100;
constexpr std::size_t kMaxSplits = 256;
constexpr std::size_t kMaxFrameTimes = 4096;  // distinct frame times (more fall back to the first)
// Four hours. At one pose every 50 ms that is 288000 poses, which fits under kMaxPoses.
constexpr int32_t kMaxMs = 3600 * 1000 * 4;
constexpr float kPosScale = 500.f;  // steps of 2 mm: a ghost drawn, not a car simulated
// Rotations are stored as "smallest three": the largest of w, x, y, z is left out (its index is
// kept, its sign made positive) and the other three, each within +-1/sqrt(2), are kept in steps of
// 1/scale: 1448 (about 0.08 degrees, a tenth of a millimetre at the car's ends: a ghost drawn looks
// the same), 2896 in format 2 files.
struct RotationGrid {
  float scale;
  int32_t limit;  // largest stored component, scale/sqrt(2) rounded up
};
// 1448 / sqrt(2) is about 1023.9, so a valid component rounds to 1024 at most and the limit leaves
// one step to spare. Changing either grid changes the meaning of files already written with it.
constexpr RotationGrid kRotation{1448.f, 1025};
constexpr RotationGrid kRotationV2{2896.f, 2049};

struct PackedRotation {
  int32_t largest = 0;
  int32_t c[3] = {0, 0, 0};
};

// A quaternion and its negative are the same rotation, so flipping all signs to make the largest
// positive loses nothing and saves storing its sign. For w, x, y, z = 0.6, 0, -0.8, 0 the largest
// is index 2, the sign is -1, and the stored steps are -869, 0, 0. On a tie the lower index wins.
PackedRotation pack(Quat r, RotationGrid g = kRotation) {
  float v[4] = {r.w, r.x, r.y, r.z};
  double n = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
  // Written as a negated test so that a NaN length is caught too; a zero or non-finite quaternion
  // becomes the identity.
  if (!(n > 1e-6) || !std::isfinite(n)) v[0] = 1, v[1] = v[2] = v[3] = 0, n = 1;
  PackedRotation p;
  for (int i = 1; i < 4; ++i)
    if (std::fabs(v[i]) > std::fabs(v[p.largest])) p.largest = i;
  const double sign = v[p.largest] < 0 ? -1.0 : 1.0;
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != p.largest) p.c[k++] = std::clamp(int32_t(std::lround(v[i] * sign / n * g.scale)), -g.limit, g.limit);
  return p;
}

// The left-out component follows from the unit length. Rounding can push the sum of the other
// squares slightly over 1, so it is held at 0 before the root, which would otherwise give NaN. The
// length divided by at the end cannot be zero, since either the sum or the rebuilt component is
// large.
Quat unpack(const PackedRotation& p, RotationGrid g = kRotation) {
  float v[4];
  float sum = 0;
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != p.largest) {
      v[i] = float(p.c[k++]) / g.scale;
      sum += v[i] * v[i];
    }
  v[p.largest] = std::sqrt(std::max(0.f, 1.f - sum));
  float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
  return {v[0] / n, v[1] / n, v[2] / n, v[3] / n};
}
constexpr float kMaxCoordinate = 1e5f;  // m

// Interleaves the signs so that small values of either sign stay small: 0, -1, 1, -2 become 0, 1,
// 2, 3. A plain cast would make -1 a ten-byte number.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

class Writer {
 public:
  std::string out;
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void u(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(char(uint8_t(v) | 0x80));
      v >>= 7;
    }
    out.push_back(char(v));
  }
  void s(int64_t v) { u(zigzag(v)); }
  void str(std::string_view t) {
    u(t.size());
    out.append(t);
  }
  // The bit pattern is written, so the value comes back exactly.
  void f(float v) { u(std::bit_cast<uint32_t>(v)); }
};

// The first failure sticks: its message is kept, and later reads return zero or an empty string
// without moving on. The decoder can therefore read several fields in a row and test ok() only
// before it relies on a value or starts a loop.
class Reader {
 public:
  Reader(std::string_view data) : _d(data) {}
  bool ok() const { return _ok; }
  const std::string& error() const { return _error; }
  bool atEnd() const { return _p == _d.size(); }
  void fail(const std::string& why) {
    if (_ok) _error = why + " (payload byte " + std::to_string(_p) + ")";
    _ok = false;
  }
  uint64_t u(const char* what, uint64_t max) {
    uint64_t v = 0;
    for (int shift = 0; _ok; shift += 7) {
      if (_p >= _d.size()) {
        fail(std::string("truncated at ") + what);
        return 0;
      }
      // Ten bytes cover 64 bits; an eleventh would shift by 70, which is undefined for a 64-bit
      // value.
      if (shift > 63) {
        fail(std::string("overlong number at ") + what);
        return 0;
      }
      uint8_t b = uint8_t(_d[_p++]);
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    if (_ok && v > max) fail(std::string(what) + " out of range");
    return _ok ? v : 0;
  }
  int64_t s(const char* what, int64_t limit) {
    // The limit applies to the signed value, so the raw read takes the full range and the check
    // follows the unzigzag.
    int64_t v = unzigzag(u(what, UINT64_MAX));
    if (_ok && (v > limit || v < -limit)) fail(std::string(what) + " out of range");
    return _ok ? v : 0;
  }
  std::string str(const char* what, std::size_t max) {
    std::size_t n = std::size_t(u(what, max));
    if (!_ok) return {};
    // Compared by subtraction, as _p never passes the size, so nothing can wrap around.
    if (_d.size() - _p < n) {
      fail(std::string("truncated at ") + what);
      return {};
    }
    std::string r(_d.substr(_p, n));
    _p += n;
    return r;
  }
  float f(const char* what, float lo, float hi) {
    float v = std::bit_cast<float>(uint32_t(u(what, UINT32_MAX)));
    if (_ok && !(std::isfinite(v) && v >= lo && v <= hi)) fail(std::string(what) + " out of range");
    return _ok ? v : 0.f;
  }

 private:
  std::string_view _d;
  std::size_t _p = 0;
  bool _ok = true;
  std::string _error;
};

bool nameChars(std::string_view s, bool path) {
  if (s.empty()) return false;
  // The unsigned type matters: std::isalnum is undefined for a negative char, which a UTF-8 byte
  // could be.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '_' || c == '-' || c == '.') continue;
    if (path && c >= 0x20 && c < 0x7f) continue;  // object names may hold spaces and punctuation
    if (path && c >= 0x80) continue;              // and UTF-8
    return false;
  }
  return true;
}

// The low two bits code the pedal: 0 for none, 1 for exactly 1, 2 for exactly -1, and 3 for any
// other value, whose float is written after the runs. Bit 4 is the brake and bit 8 is forward, so
// -1 with the brake gives 6.
uint8_t stepFlags(const DriveSample& d) {
  uint8_t code = d.acceleration == 0 ? 0 : d.acceleration == 1 ? 1 : d.acceleration == -1 ? 2 : 3;
  return uint8_t(code | (d.brake ? 4 : 0) | (d.forward ? 8 : 0));
}

// Run-length coding of a column of values: (value, run) pairs.
template <class T, class Put>
void runs(Writer& w, const std::vector<T>& v, Put put) {
  // The count goes first, so the runs must be counted before they are written. The values 5, 5, 5,
  // 9 come out as 2, then 5 3, then 9 1.
  std::size_t nRuns = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i == 0 || !(v[i] == v[i - 1])) ++nRuns;
  w.u(nRuns);
  for (std::size_t i = 0; i < v.size();) {
    std::size_t j = i;
    while (j < v.size() && v[j] == v[i]) ++j;
    put(v[i]);
    w.u(j - i);
    i = j;
  }
}

int32_t q(float v, float scale) { return int32_t(std::lround(double(v) * scale)); }

}  // namespace

GhostPose quantisedPose(int32_t ms, Vec3 p, Quat r) {
  auto cp = [](float c) {
    // Tested before the clamp, which lets NaN through to a rounding that has no defined result for
    // it.
    if (!std::isfinite(c)) c = 0;
    return float(q(std::clamp(c, -kMaxCoordinate, kMaxCoordinate), kPosScale)) / kPosScale;
  };
  GhostPose g;
  g.ms = ms;
  g.position = {cp(p.x), cp(p.y), cp(p.z)};
  g.rotation = unpack(pack(r));
  return g;
}

// Needs the poses in ascending time. Before the first pose it returns false and leaves both
// outputs untouched; after the last it holds the last pose.
bool Replay::poseAt(double ms, Vec3& position, Quat& rotation) const {
  if (poses.empty() || ms < poses.front().ms) return false;
  // Finds the first pose strictly later than ms. The first pose is not later, so the one before
  // the result exists. With poses at 0, 50 and 100, a time of 60 gives a = 50, b = 100 and t =
  // 0.2.
  auto it = std::upper_bound(poses.begin(), poses.end(), ms, [](double t, const GhostPose& p) { return t < p.ms; });
  if (it == poses.end()) {
    position = poses.back().position;
    rotation = poses.back().rotation;
    return true;
  }
  const GhostPose& b = *it;
  const GhostPose& a = *(it - 1);
  float t = b.ms > a.ms ? float((ms - a.ms) / double(b.ms - a.ms)) : 1.f;
  position = a.position + (b.position - a.position) * t;
  // Normalised lerp along the shorter arc: poses are 50 ms apart, close enough to slerp.
  float dot = a.rotation.w * b.rotation.w + a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
              a.rotation.z * b.rotation.z;
  // pack makes the largest component positive, so when another component becomes the largest, two
  // neighbouring poses can come back with opposite signs though the car barely turned. Without the
  // flip the blend would swing the long way round.
  float s = dot < 0 ? -1.f : 1.f;
  Quat r{a.rotation.w + (s * b.rotation.w - a.rotation.w) * t, a.rotation.x + (s * b.rotation.x - a.rotation.x) * t,
         a.rotation.y + (s * b.rotation.y - a.rotation.y) * t, a.rotation.z + (s * b.rotation.z - a.rotation.z) * t};
  float n = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
  rotation = n > 1e-6f ? Quat{r.w / n, r.x / n, r.y / n, r.z / n} : a.rotation;
  return true;
}

// Tap frames and pose times must not decrease, since their differences are written unsigned; split
// times must not either, or the decoder refuses the file. An empty string means that compression
// failed.
std::string encodeReplay(const Replay& r) {
  Writer w;
  w.str(r.level);
  w.str(r.gameVersion);
  w.str(r.contentDigest);
  w.u(r.seed);
  w.f(r.fixedStep);
  w.u(r.adMode);
  w.u(r.offline ? 1 : 0);
  w.f(r.clock.timeScale);
  w.f(r.clock.maximumDeltaTime);
  for (double d : {r.clock.time, r.clock.unscaledTime, r.clock.fixedTime, r.clock.accumulator})
    w.u(std::bit_cast<uint64_t>(d));
  w.u(uint64_t(r.clock.frameCount));
  w.str(r.prefs);
  w.str(r.save);
  w.s(r.lapMs);

  // Frame times: the distinct values in ascending order (a headless run has one, a window's
  // whole milliseconds a few dozen), then each frame's index into them as the change from the
  // previous frame's (a window's frame times drift, they seldom jump).
  w.u(r.frameDts.size());
  std::vector<uint32_t> table;  // first seen first; times past the limit fall back to the first
  for (float dt : r.frameDts) {
    const uint32_t bits = std::bit_cast<uint32_t>(dt);
    if (table.size() < kMaxFrameTimes && std::find(table.begin(), table.end(), bits) == table.end())
      table.push_back(bits);
  }
  // Taken before the sort, while the front is still the first time seen and not the smallest.
  const uint32_t fallback = table.empty() ? 0 : table.front();
  // Frame times are never negative, so their bit patterns sort as the values do.
  std::sort(table.begin(), table.end());
  w.u(table.size());
  for (uint32_t b : table) w.u(b);
  // With a table of 16, 17 and 33 ms, the frames 16, 17, 17, 33 have indices 0, 1, 1, 2 and are
  // written as 0, 1, 0, 1.
  int64_t lastIndex = 0;
  for (float dt : r.frameDts) {
    auto it = std::lower_bound(table.begin(), table.end(), std::bit_cast<uint32_t>(dt));
    if (it == table.end() || *it != std::bit_cast<uint32_t>(dt))
      it = std::lower_bound(table.begin(), table.end(), fallback);
    const int64_t i = int64_t(it - table.begin());
    w.s(i - lastIndex);
    lastIndex = i;
  }

  // Steering: 0 for no change, else 1 + (zigzag(change - the last change of the same sign) * 2 +
  // (the change is positive)). A key turns the wheel at a steady rate, and a released wheel
  // springs back at one, so a change is close to the last one in its direction.
  w.u(r.steps.size());
  int64_t prev = 0;
  // Changes of 40, 40, -60, -60 are written as 162, 2, 239, 1: the first in each direction costs
  // its full size, a repeat almost nothing. An unchanged step leaves both memories alone, so a
  // pause does not lose the rate.
  int64_t lastChange[2] = {0, 0};  // [0] the last negative change, [1] the last positive one
  for (const DriveSample& d : r.steps) {
    int64_t s = q(d.steer, DriveSample::kSteerSteps);
    const int64_t change = s - prev;
    prev = s;
    if (change == 0) {
      w.u(0);
      continue;
    }
    const int positive = change > 0 ? 1 : 0;
    w.u(1 + zigzag(change - lastChange[positive]) * 2 + uint64_t(positive));
    lastChange[positive] = change;
  }
  std::vector<uint8_t> flags;
  for (const DriveSample& d : r.steps) flags.push_back(stepFlags(d));
  runs(w, flags, [&](uint8_t b) { w.u(b); });
  // These floats carry no step number; the reader finds their owners by the code 3 in the flags,
  // so they must follow in step order.
  for (const DriveSample& d : r.steps)
    if ((stepFlags(d) & 3) == 3) w.f(d.acceleration);

  w.u(r.taps.size());
  uint32_t lastFrame = 0;
  for (const ReplayTap& t : r.taps) {
    w.u(t.frame - lastFrame);
    lastFrame = t.frame;
    w.u(t.phase);
    w.str(t.target);
  }

  w.u(r.poses.size());
  int32_t lastMs = 0;
  for (const GhostPose& p : r.poses) {
    w.u(uint64_t(p.ms - lastMs));
    lastMs = p.ms;
  }
  // Writes the change of the change, which is zero at a steady speed: the steps 100, 110, 120, 130
  // become 100, -90, 0, 0. The differences are taken between rounded values, so rounding errors do
  // not add up along the track.
  auto posColumn = [&](auto get) {
    int64_t p1 = 0, d1 = 0;
    for (const GhostPose& p : r.poses) {
      float c = get(p);
      if (!std::isfinite(c)) c = 0;
      int64_t v = q(std::clamp(c, -kMaxCoordinate, kMaxCoordinate), kPosScale), d = v - p1;
      w.s(d - d1);
      d1 = d;
      p1 = v;
    }
  };
  posColumn([](const GhostPose& p) { return p.position.x; });
  posColumn([](const GhostPose& p) { return p.position.y; });
  posColumn([](const GhostPose& p) { return p.position.z; });
  std::vector<PackedRotation> rots;
  for (const GhostPose& p : r.poses) rots.push_back(pack(p.rotation));
  for (const PackedRotation& p : rots) w.u(uint64_t(p.largest));
  // One column per stored slot, not per w, x, y or z: which component a slot holds depends on the
  // index written above. Where that index changes the slot may jump, which only costs a larger
  // number.
  for (int c = 0; c < 3; ++c) {
    int64_t p1 = 0, d1 = 0;
    for (const PackedRotation& p : rots) {
      int64_t d = p.c[c] - p1;
      w.s(d - d1);
      d1 = d;
      p1 = p.c[c];
    }
  }

  w.u(r.splits.size());
  for (const ReplaySplit& s : r.splits) {
    w.str(s.gate);
    w.s(s.ms);
  }

  std::string out(kOuterHeader, '\0');
  std::memcpy(out.data(), kMagic, 4);
  out[4] = char(Replay::kFormatVersion & 0xff);
  out[5] = char(Replay::kFormatVersion >> 8);
  uint32_t n = uint32_t(w.out.size());
  // Shifted out byte by byte, so the file is the same whatever the machine's byte order.
  for (int i = 0; i < 4; ++i) out[6 + i] = char((n >> (8 * i)) & 0xff);
  // A buffer of this bound is large enough for any input of that size; the unused tail is cut off
  // once the real size is known.
  std::size_t bound = ZSTD_compressBound(w.out.size());
  // Level 3: within a few per cent of the smallest file, at a small part of the time a run has.
  out.resize(kOuterHeader + bound);
  // The frame carries its checksum: a flipped bit anywhere is found, not read as other values.
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  if (!cctx) return {};
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  std::size_t z = ZSTD_compress2(cctx, out.data() + kOuterHeader, bound, w.out.data(), w.out.size());
  ZSTD_freeCCtx(cctx);
  if (ZSTD_isError(z)) return {};
  out.resize(kOuterHeader + z);
  return out;
}

// On every result but Ok, out is a default Replay, not a partly filled one, and error says why.
// OtherVersion is kept apart from Unreadable, so a caller can tell a different format from damage.
ReplayReadStatus decodeReplay(std::span<const uint8_t> bytes, Replay& out, std::string& error) {
  out = Replay{};
  if (bytes.size() > kMaxReplayFileBytes) {
    error = "larger than " + std::to_string(kMaxReplayFileBytes) + " bytes";
    return ReplayReadStatus::Unreadable;
  }
  if (bytes.size() < kOuterHeader || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a replay file";
    return ReplayReadStatus::Unreadable;
  }
  const uint16_t version = uint16_t(bytes[4] | (bytes[5] << 8));
  if (version != Replay::kFormatVersion && version != 2) {
    error = "replay format " + std::to_string(version) + ", this game reads formats 2 to " +
            std::to_string(Replay::kFormatVersion);
    return ReplayReadStatus::OtherVersion;
  }
  // Format 2 (players' ghosts and replays kept from earlier builds): frame time indices as they
  // are, steering changes as they are, rotations in 1/2896 steps.
  const bool v2 = version == 2;
  const RotationGrid grid = v2 ? kRotationV2 : kRotation;
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= uint32_t(bytes[6 + i]) << (8 * i);
  // Checked before the payload buffer is allocated, so the header alone cannot ask for more than
  // the limit.
  if (size > kMaxReplayPayloadBytes) {
    error = "payload of " + std::to_string(size) + " bytes is over the limit";
    return ReplayReadStatus::Unreadable;
  }
  const uint8_t* z = bytes.data() + kOuterHeader;
  const std::size_t zn = bytes.size() - kOuterHeader;
  // zstd reports an unknown or invalid content size as a huge 64-bit value, which cannot equal the
  // 32-bit size. The second test makes the one frame fill the rest of the file, so extra bytes
  // after it are refused.
  unsigned long long declared = ZSTD_getFrameContentSize(z, zn);
  if (declared != size || ZSTD_findFrameCompressedSize(z, zn) != zn) {
    error = "damaged compressed payload";
    return ReplayReadStatus::Unreadable;
  }
  std::string payload(size, '\0');
  std::size_t got = ZSTD_decompress(payload.data(), payload.size(), z, zn);
  if (ZSTD_isError(got) || got != size) {
    error = "damaged compressed payload";
    return ReplayReadStatus::Unreadable;
  }

  Reader rd(payload);
  Replay& r = out;
  auto bad = [&](const std::string& why) { rd.fail(why); };
  r.level = rd.str("level", kMaxName);
  if (rd.ok() && !nameChars(r.level, false)) bad("bad level name");
  r.gameVersion = rd.str("game version", kMaxName);
  if (rd.ok() && !nameChars(r.gameVersion, false)) bad("bad game version");
  r.contentDigest = rd.str("content digest", kMaxName);
  if (rd.ok() && !nameChars(r.contentDigest, false)) bad("bad content digest");
  r.seed = rd.u("seed", UINT64_MAX);
  r.fixedStep = rd.f("fixed step", 0.001f, 0.1f);
  r.adMode = uint8_t(rd.u("ad mode", 3));
  r.offline = rd.u("offline", 1) != 0;
  r.clock.timeScale = rd.f("time scale", 0.f, 100.f);
  r.clock.maximumDeltaTime = rd.f("frame limit", 0.001f, 10.f);
  double* clocks[] = {&r.clock.time, &r.clock.unscaledTime, &r.clock.fixedTime, &r.clock.accumulator};
  for (double* d : clocks) {
    *d = std::bit_cast<double>(rd.u("clock", UINT64_MAX));
    if (rd.ok() && !(std::isfinite(*d) && *d >= 0 && *d < 1e9)) bad("clock out of range");
  }
  if (rd.ok() && r.clock.accumulator > 1.0) bad("physics accumulator out of range");
  r.clock.frameCount = int64_t(rd.u("frame number", uint64_t(1) << 40));
  r.prefs = rd.str("preferences", kMaxBlob);
  if (rd.ok()) {
    std::string why;
    // Parsed only to prove that it reads; the replay keeps the text itself.
    if (!decodePreferences(r.prefs, &why)) bad("preferences: " + why);
  }
  r.save = rd.str("save", kMaxBlob);
  r.lapMs = int32_t(rd.s("lap", kMaxMs));
  // The limit above is symmetric, so negative laps need their own test; -1 is the one that passes.
  if (rd.ok() && r.lapMs < -1) bad("lap out of range");

  std::size_t frames = std::size_t(rd.u("frame count", kMaxReplayFrames));
  std::vector<float> table(std::size_t(rd.u("frame time count", kMaxFrameTimes)));
  if (rd.ok() && frames > 0 && table.empty()) bad("no frame times");
  for (float& dt : table) dt = rd.f("frame time", 0.f, 1.f);
  int64_t index = 0;
  for (std::size_t i = 0; i < frames && rd.ok(); ++i) {
    const int64_t top = table.empty() ? 0 : int64_t(table.size()) - 1;
    if (v2) index = int64_t(rd.u("frame time index", uint64_t(top)));
    else index += rd.s("frame time index", int64_t(kMaxFrameTimes));
    // Each change may be within its limit while the running sum leaves the table, so the sum is
    // checked before it is used as an index.
    if (rd.ok() && (index < 0 || index > top)) bad("frame time index out of range");
    if (rd.ok()) r.frameDts.push_back(table[std::size_t(index)]);
  }

  std::size_t steps = std::size_t(rd.u("step count", kMaxReplaySteps));
  if (rd.ok()) r.steps.resize(steps);
  int64_t steer = 0;
  int64_t lastChange[2] = {0, 0};
  const int64_t maxChange = 2 * DriveSample::kSteerSteps;
  for (std::size_t i = 0; i < steps && rd.ok(); ++i) {
    if (v2) {
      steer += rd.s("steer", maxChange);
    } else if (uint64_t code = rd.u("steer", 1 + zigzag(2 * maxChange) * 2 + 1); code != 0) {
      // Undoes the encoder's code: 162 gives 161, whose low bit says positive, and 161 >> 1 is 80,
      // which unzigzags to 40 and is added to the last positive change.
      const int positive = int((code - 1) & 1);
      const int64_t change = lastChange[positive] + unzigzag((code - 1) >> 1);
      // The encoder takes the direction from the change itself, so a mismatch cannot come from it.
      if (rd.ok() && (positive ? change <= 0 : change >= 0)) bad("steer change of the wrong sign");
      if (rd.ok() && (change > maxChange || change < -maxChange)) bad("steer out of range");
      lastChange[positive] = change;
      steer += change;
    }
    if (rd.ok() && (steer > DriveSample::kSteerSteps || steer < -DriveSample::kSteerSteps)) bad("steer out of range");
    r.steps[i].steer = float(steer) / DriveSample::kSteerSteps;
  }
  std::size_t runCount = std::size_t(rd.u("step runs", steps));
  std::size_t filled = 0;
  for (std::size_t i = 0; i < runCount && rd.ok(); ++i) {
    uint8_t fl = uint8_t(rd.u("step flags", 15));
    // Limited to the steps still unfilled, which keeps filled inside the vector in the loop below.
    std::size_t n = std::size_t(rd.u("step run", steps - filled));
    if (rd.ok() && n == 0) bad("empty step run");
    for (std::size_t k = 0; k < n && rd.ok(); ++k) {
      DriveSample& d = r.steps[filled++];
      d.acceleration = float(fl & 3);  // the code for now; odd values follow
      d.brake = fl & 4;
      d.forward = fl & 8;
    }
  }
  if (rd.ok() && filled != steps) bad("step runs do not add up");
  // Runs only after the flags are complete, because the odd pedal values lie behind all the runs.
  // It replaces each code left in acceleration with the real value.
  for (std::size_t i = 0; i < steps && rd.ok(); ++i) {
    DriveSample& d = r.steps[i];
    int code = int(d.acceleration);
    if (code == 3) {
      d.acceleration = rd.f("pedal", -1.f, 1.f);
      // 0, 1 and -1 have codes of their own, so the encoder does not write them as floats.
      if (rd.ok() && (d.acceleration == 0 || d.acceleration == 1 || d.acceleration == -1)) bad("pedal code mismatch");
    } else {
      d.acceleration = code == 0 ? 0.f : code == 1 ? 1.f : -1.f;
    }
  }

  std::size_t taps = std::size_t(rd.u("tap count", kMaxTaps));
  uint64_t frame = 0;
  for (std::size_t i = 0; i < taps && rd.ok(); ++i) {
    ReplayTap t;
    frame += rd.u("tap frame", frames);
    t.frame = uint32_t(frame);
    t.phase = uint8_t(rd.u("tap phase", 1));
    t.target = rd.str("tap target", kMaxTarget);
    if (!rd.ok()) break;
    if (frame >= frames) bad("tap after the last frame");
    bool button = t.target.rfind("button:", 0) == 0 && nameChars(std::string_view(t.target).substr(7), true);
    if (!button && t.target != "key:pause") bad("unknown tap target");
    r.taps.push_back(std::move(t));
  }

  std::size_t poses = std::size_t(rd.u("pose count", kMaxPoses));
  if (rd.ok()) r.poses.resize(poses);
  int64_t ms = 0;
  for (std::size_t i = 0; i < poses && rd.ok(); ++i) {
    // Summed in 64 bits and checked before the cast, so a long row of large gaps cannot overflow
    // the 32-bit time. Equal times are accepted.
    ms += int64_t(rd.u("pose time", kMaxMs));
    if (rd.ok() && ms > kMaxMs) bad("pose time out of range");
    r.poses[i].ms = int32_t(ms);
  }
  const int64_t posLimit = int64_t(kMaxCoordinate * kPosScale);
  for (int axis = 0; axis < 3 && rd.ok(); ++axis) {
    int64_t p1 = 0, d1 = 0;
    for (std::size_t i = 0; i < poses && rd.ok(); ++i) {
      // If positions lie within one limit either way, a step between two can reach twice that and
      // the change between two steps four times; hence the three bounds. The rotation columns
      // below use the same rule.
      d1 += rd.s("pose position", 4 * posLimit);
      p1 += d1;
      if (rd.ok() && (p1 > posLimit || p1 < -posLimit || d1 > 2 * posLimit || d1 < -2 * posLimit))
        bad("pose position out of range");
      float v = float(p1) / kPosScale;
      (axis == 0 ? r.poses[i].position.x : axis == 1 ? r.poses[i].position.y : r.poses[i].position.z) = v;
    }
  }
  std::vector<PackedRotation> rots(poses);
  for (std::size_t i = 0; i < poses && rd.ok(); ++i) rots[i].largest = int32_t(rd.u("pose rotation index", 3));
  for (int c = 0; c < 3 && rd.ok(); ++c) {
    int64_t p1 = 0, d1 = 0;
    for (std::size_t i = 0; i < poses && rd.ok(); ++i) {
      d1 += rd.s("pose rotation", 4 * grid.limit);
      p1 += d1;
      if (rd.ok() && (p1 > grid.limit || p1 < -grid.limit || d1 > 2 * grid.limit || d1 < -2 * grid.limit))
        bad("pose rotation out of range");
      rots[i].c[c] = int32_t(p1);
    }
  }
  for (std::size_t i = 0; i < poses && rd.ok(); ++i) {
    double sum = 0;
    for (int32_t c : rots[i].c) sum += double(c) * c / (double(grid.scale) * grid.scale);
    // Three slots can each be in range and still not belong to a unit quaternion: three of 1025
    // give a sum near 1.5. The margin over 1 leaves room for rounding.
    if (sum > 1.01) bad("pose rotation is not a rotation");
    r.poses[i].rotation = unpack(rots[i], grid);
  }

  std::size_t splits = std::size_t(rd.u("split count", kMaxSplits));
  int32_t lastSplit = 0;
  for (std::size_t i = 0; i < splits && rd.ok(); ++i) {
    ReplaySplit s;
    s.gate = rd.str("split gate", kMaxName);
    s.ms = int32_t(rd.s("split time", kMaxMs));
    if (!rd.ok()) break;
    if (!nameChars(s.gate, true)) bad("bad split gate");
    // lastSplit starts at 0, so this also refuses a negative time.
    if (s.ms < lastSplit) bad("split times out of order");
    lastSplit = s.ms;
    r.splits.push_back(std::move(s));
  }
  // Bytes left over mean that the payload and this reading order disagree, even if each field
  // passed its own check.
  if (rd.ok() && !rd.atEnd()) bad("bytes after the last section");
  if (!rd.ok()) {
    error = rd.error();
    out = Replay{};
    return ReplayReadStatus::Unreadable;
  }
  return ReplayReadStatus::Ok;
}

}  // namespace cr
