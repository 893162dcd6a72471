// The replay file: what is written reads back the same, and a hostile file (cut short, bits
// flipped, another format, oversized, absurd values) is refused with a reason, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/services/Prefs.h"
#include "replay/ReplayFormat.h"

using namespace cr;

namespace {

// Builds the replay that the round trip, cut, bit flip and hostile cases start from. It takes no
// input and uses no randomness, so each call gives the same content. The hostile cases reach into
// it by index, so it has to keep at least four frame times, three steps, three taps, six poses and
// two splits.
Replay sample() {
  Replay r;
  r.level = "LevelEasy4";
  r.gameVersion = "0.5.0";
  r.contentDigest = "0123456789abcdef";
  r.seed = 77;
  r.adMode = 2;
  r.offline = true;
  r.clock = {1.f, 0.3333f, 12.5, 13.25, 12.48, 0.0125, 750};
  // The preferences have to be a real encoded store: decodeReplay refuses a replay whose
  // preferences don't parse, as the "{" case below shows.
  PrefMap prefs;
  prefs["RestartsToAd"] = int32_t(3);
  prefs["VolumeSlider"] = 0.5f;
  r.prefs = encodePreferences(prefs);
  // The length is given because the data starts with a zero byte: three raw bytes plus "save" make
  // 7, while the plain literal would end at once and give an empty string.
  r.save = std::string("\x00\x01\x02save", 7);
  r.lapMs = 34732;
  // A headless run's one frame time, then a window's whole milliseconds drifting and jumping.
  for (int i = 0; i < 600; ++i)
    r.frameDts.push_back(i < 300 ? (i % 7 == 0 ? 0.017f : 1.f / 60.f) : float(15 + (i * 13) % 40) / 1000.f);
  // Steer is rounded to a multiple of 1/4096, which a float holds exactly, as the round trip
  // compares the steps for equality. At i = 1, sin(0.05) * 4096 is about 204.7, so the step gets
  // 205/4096. The pedal goes through full, quarter and reverse, and the last 30 steps of this loop
  // have the other gear.
  for (int i = 0; i < 500; ++i)
    r.steps.push_back({float(std::lround(std::sin(i * 0.05) * 4096)) / 4096.f,
                       i < 400   ? 1.f
                       : i < 450 ? 0.25f
                                 : -1.f,
                       i % 50 == 0, i < 470});
  // Full lock to full lock and back: the largest changes either way.
  for (float steer : {-1.f, 1.f, -1.f, 0.f, 1.f}) r.steps.push_back({steer, 1.f, false, true});
  // The frames of the taps lie within the 600 frame times above; a tap at frame 5000 makes the
  // file unreadable.
  r.taps = {{0, 0, "button:Canvas/Tip/Ok#0"}, {120, 1, "key:pause"}, {121, 0, "button:Canvas/Pause/Resume#1"}};
  // 200 poses, 50 ms apart, from 0 to 9950 ms.
  for (int i = 0; i < 200; ++i) {
    double a = i * 0.03;
    r.poses.push_back(quantisedPose(i * 50, {float(std::sin(a) * 3), 0.05f, float(i * 0.1)},
                                    {float(std::cos(a / 2)), 0.01f, float(std::sin(a / 2)), -0.02f}));
  }
  // Splits go in order of time and the finish equals lapMs. Swapping the two is one of the refused
  // cases.
  r.splits = {{"CheckPoint1", 12000}, {"finish", 34732}};
  return r;
}

// Views the string's bytes without copying them, so the string must outlive the span. A temporary
// such as file.substr(0, n) is fine directly in the decodeReplay call, since it lives until the
// full expression ends.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(ReplayFormat, WhatIsWrittenReadsBackTheSame) {
  const Replay r = sample();
  const std::string file = encodeReplay(r);
  Replay back;
  std::string error;
  ASSERT_EQ(decodeReplay(bytesOf(file), back, error), ReplayReadStatus::Ok) << error;
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.gameVersion, r.gameVersion);
  EXPECT_EQ(back.contentDigest, r.contentDigest);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.adMode, r.adMode);
  EXPECT_EQ(back.offline, r.offline);
  EXPECT_EQ(back.clock.fixedTime, r.clock.fixedTime);
  EXPECT_EQ(back.clock.accumulator, r.clock.accumulator);
  EXPECT_EQ(back.clock.frameCount, r.clock.frameCount);
  EXPECT_EQ(back.prefs, r.prefs);
  EXPECT_EQ(back.save, r.save);
  EXPECT_EQ(back.lapMs, r.lapMs);
  EXPECT_EQ(back.frameDts, r.frameDts);
  EXPECT_EQ(back.steps, r.steps);  // inputs exactly: they are what a re-run consumes
  EXPECT_EQ(back.taps, r.taps);
  EXPECT_EQ(back.splits, r.splits);
  ASSERT_EQ(back.poses.size(), r.poses.size());
  // Poses, unlike the inputs, are compared with a tolerance of 0.001; only their times must match
  // exactly.
  for (std::size_t i = 0; i < r.poses.size(); ++i) {
    EXPECT_EQ(back.poses[i].ms, r.poses[i].ms);
    EXPECT_NEAR(back.poses[i].position.x, r.poses[i].position.x, 1e-3);
    EXPECT_NEAR(back.poses[i].position.z, r.poses[i].position.z, 1e-3);
    // A quaternion and its negation are the same rotation, so the sizes of the components are
    // compared and not their signs.
    EXPECT_NEAR(std::fabs(back.poses[i].rotation.w), std::fabs(r.poses[i].rotation.w), 1e-3);
    EXPECT_NEAR(std::fabs(back.poses[i].rotation.y), std::fabs(r.poses[i].rotation.y), 1e-3);
  }
}

TEST(ReplayFormat, AFormat2FileReadsAsBefore) {
  // Players keep ghosts and replays from builds that wrote format 2 (the fuzzer's seed is one, an
  // autopilot lap of LevelEasy1): read as that build read them, and written again in this format.
  std::ifstream in(CR_FIXTURES_DIR "/fuzz/replay/LevelEasy1-autopilot.replay", std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration. If the fixture can't be opened the string is empty, and the substr below throws,
  // which fails the test.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Bytes 4 and 5 hold the format version, low byte first. This makes sure the fixture is still a
  // format 2 file; one saved again in the current format would no longer test the old reader.
  ASSERT_EQ(file.substr(4, 2), std::string("\x02\x00", 2));
  Replay r;
  std::string error;
  ASSERT_EQ(decodeReplay(bytesOf(file), r, error), ReplayReadStatus::Ok) << error;
  EXPECT_EQ(r.level, "LevelEasy1");
  EXPECT_EQ(r.lapMs, 34199);
  EXPECT_EQ(r.frameDts.size(), 2684u);
  EXPECT_EQ(r.steps.size(), 2111u);
  ASSERT_EQ(r.poses.size(), 685u);
  const GhostPose& p = r.poses[100];  // as the format 2 reader gave it
  EXPECT_EQ(p.ms, 5000);
  EXPECT_FLOAT_EQ(p.position.y, 0.062f);
  EXPECT_FLOAT_EQ(p.position.z, 8.802f);
  EXPECT_NEAR(p.rotation.z, -10.0 / 2896, 1e-6);
  Replay again;
  const std::string written = encodeReplay(r);
  EXPECT_EQ(written[4], char(Replay::kFormatVersion));
  ASSERT_EQ(decodeReplay(bytesOf(written), again, error), ReplayReadStatus::Ok) << error;
  EXPECT_EQ(again.frameDts, r.frameDts);
  EXPECT_EQ(again.steps, r.steps);
  EXPECT_EQ(again.taps, r.taps);
}

// At 25 ms of a 100 ms gap the pose is a quarter of the way: x = 0.25 of 1 and z = 0.5 of 2. A
// time before the first pose gives false, while one past the last pose still gives true.
TEST(ReplayFormat, PosesInterpolateBetweenSamples) {
  Replay r;
  r.poses = {quantisedPose(0, {0, 0, 0}, {}), quantisedPose(100, {1, 0, 2}, {})};
  Vec3 p;
  Quat q;
  EXPECT_FALSE(r.poseAt(-1, p, q));
  ASSERT_TRUE(r.poseAt(25, p, q));
  EXPECT_NEAR(p.x, 0.25, 1e-4);
  EXPECT_NEAR(p.z, 0.5, 1e-4);
  ASSERT_TRUE(r.poseAt(500, p, q));  // past the end: the last pose
  EXPECT_NEAR(p.z, 2, 1e-4);
}

// Tries each length from 0 to one byte short of the whole file. A cut inside the header must also
// come out as Unreadable, not as OtherVersion.
TEST(ReplayFormat, EveryCutShortFileIsRefused) {
  const std::string file = encodeReplay(sample());
  for (std::size_t n = 0; n < file.size(); ++n) {
    Replay r;
    std::string error;
    EXPECT_EQ(decodeReplay(bytesOf(file.substr(0, n)), r, error), ReplayReadStatus::Unreadable) << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ReplayFormat, AFlippedBitIsFoundOrChangesNothing) {
  const std::string file = encodeReplay(sample());
  for (std::size_t i = 0; i < file.size(); ++i) {
    std::string bad = file;
    // One bit is flipped per byte, and its place moves with the index: bit 0 in byte 0, bit 1 in
    // byte 9. The xor works on int, hence the cast back to char.
    bad[i] = char(bad[i] ^ (1 << (i % 8)));
    Replay r;
    std::string error;
    // A refusal may have either status here, since a flip in the version bytes can look like
    // another format. If the file still reads, encoding the result again must give the original
    // bytes, which relies on encodeReplay giving the same output for the same replay.
    if (decodeReplay(bytesOf(bad), r, error) == ReplayReadStatus::Ok)
      // A bit the decompressor never reads (padding): the checksummed content is the original.
      EXPECT_EQ(encodeReplay(r), file) << "byte " << i;
    else EXPECT_FALSE(error.empty());
  }
}

TEST(ReplayFormat, HostileFilesAreRefusedWithAReason) {
  const std::string good = encodeReplay(sample());
  // Changes one value of the sample and encodes it, so the file is well formed around a bad value
  // and the decoder's check of that value is what gets tested. This needs encodeReplay to write
  // such values without refusing them. The header cases edit the bytes of a good file instead.
  auto withValue = [](auto change) {
    Replay r = sample();
    change(r);
    return encodeReplay(r);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The byte edits follow the header: 4 bytes of magic, 2 of version, 4 of payload size, then the
  // payload from byte 10. An older version must give OtherVersion, so that it is told apart from
  // damage. The "huge" case is one byte over the limit, and the far position is the one case
  // expected to read.
  struct Case {
    const char* name;
    std::string bytes;
    ReplayReadStatus expected;
  } cases[] = {
      {"empty", "", ReplayReadStatus::Unreadable},
      {"other magic", "XRRP" + good.substr(4), ReplayReadStatus::Unreadable},
      {"older format", good.substr(0, 4) + std::string("\x01\x00", 2) + good.substr(6), ReplayReadStatus::OtherVersion},
      {"huge", std::string(kMaxReplayFileBytes + 1, 'x'), ReplayReadStatus::Unreadable},
      {"payload size lies", good.substr(0, 6) + std::string("\xff\xff\xff\x7f", 4) + good.substr(10),
       ReplayReadStatus::Unreadable},
      {"trailing bytes", good + "x", ReplayReadStatus::Unreadable},
      {"NaN frame time", withValue([&](Replay& r) { r.frameDts[3] = nan; }), ReplayReadStatus::Unreadable},
      {"frame of 5 s", withValue([](Replay& r) { r.frameDts[3] = 5.f; }), ReplayReadStatus::Unreadable},
      {"steer past full lock", withValue([](Replay& r) { r.steps[2].steer = 1.5f; }), ReplayReadStatus::Unreadable},
      {"pedal past full", withValue([](Replay& r) { r.steps[2].acceleration = 3.f; }), ReplayReadStatus::Unreadable},
      {"fixed step 0", withValue([](Replay& r) { r.fixedStep = 0; }), ReplayReadStatus::Unreadable},
      {"level with a slash", withValue([](Replay& r) { r.level = "../etc/passwd"; }), ReplayReadStatus::Unreadable},
      {"unknown tap", withValue([](Replay& r) { r.taps[0].target = "exec:rm"; }), ReplayReadStatus::Unreadable},
      {"tap after the end", withValue([](Replay& r) { r.taps[2].frame = 5000; }), ReplayReadStatus::Unreadable},
      {"position far away", withValue([](Replay& r) { r.poses[5].position.x = 1e9f; }), ReplayReadStatus::Ok},
      {"lap below -1", withValue([](Replay& r) { r.lapMs = -7; }), ReplayReadStatus::Unreadable},
      {"splits out of order", withValue([](Replay& r) { std::swap(r.splits[0], r.splits[1]); }),
       ReplayReadStatus::Unreadable},
      {"preferences not a store", withValue([](Replay& r) { r.prefs = "{"; }), ReplayReadStatus::Unreadable},
      {"NaN clock", withValue([](Replay& r) { r.clock.time = std::nan(""); }), ReplayReadStatus::Unreadable},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    EXPECT_EQ(decodeReplay(bytesOf(c.bytes), r, error), c.expected) << c.name << ": " << error;
    // The level and the frame times stand for the whole replay here: both start empty, so a
    // decoder that filled them before it failed would be caught.
    if (c.expected != ReplayReadStatus::Ok) {
      EXPECT_FALSE(error.empty()) << c.name;
      EXPECT_TRUE(r.frameDts.empty() && r.level.empty()) << c.name << ": nothing half-read is left";
    }
  }
}

TEST(ReplayFormat, TheFuzzersFilesReadWithoutHarm) {
  // Seeds and any problem inputs the fuzzer found: each is refused with a reason or reads whole.
  int files = 0;
  // Each file in the folder is read, so a new problem input is covered by just putting it there. A
  // failed read needs a reason; a successful one is not checked further.
  for (const auto& e : std::filesystem::directory_iterator(CR_FIXTURES_DIR "/fuzz/replay")) {
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Replay r;
    std::string error;
    if (decodeReplay(bytesOf(bytes), r, error) != ReplayReadStatus::Ok) {
      EXPECT_FALSE(error.empty()) << e.path();
    }
    ++files;
  }
  // Without this an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(files, 1);
}
