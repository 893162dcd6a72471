#pragma once
// A replay: everything needed to run one level attempt again, step for step, plus a pose track a
// ghost plays without simulating.
//
// The file ("*.replay") is "CRRP", a little-endian u16 format version, a u32 payload size and the
// payload as one zstd frame. The payload is varints and length-prefixed strings in this order:
//   header  level scene, game version, content digest (hex), seed (u64), fixed step (f32 bits),
//           ad mode, offline, the world clock (time scale, frame limit, times and the physics
//           accumulator, f64 bits; frame count), the preference store at the start (encodePreferences text), the save
//           file's bytes at the start (empty: none), the recorded lap in ms (-1: none)
//   frames  the real frame times handed to the world: the distinct values (f32 bits, ascending),
//           then each frame's index into them (change from the previous frame's)
//   steps   per physics step the car controller ran: the steering (1/4096 of full lock; its
//           change, predicted by the last change in the same direction), then the pedal/brake/gear
//           flags run-length coded, then odd pedal values
//   taps    frame index (delta), phase (0 with the pointer events, 1 after the updates), target
//   poses   run-timer ms (delta), position in 2 mm steps (second differences), rotation as
//           "smallest three" in 1/1448 steps (second differences), all in columns
//   splits  gate object name and run-timer ms at each checkpoint passed and "finish"
// Reading is strict: every count, string, number and the order of times is checked, the file and
// the payload have size limits, and nothing may follow the last section. Inputs are the source of
// truth for verification; poses are only for drawing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cr {

// The inputs one physics step of the car controller consumed.
struct DriveSample {
  float steer = 0;         // -1..1 of full lock, a multiple of 1/kSteerSteps
  float acceleration = 0;  // signed pedal, -1..1
  bool brake = false;      // brake torque on the driven wheels
  bool forward = true;     // the gear lever
  static constexpr int kSteerSteps = 4096;
  bool operator==(const DriveSample&) const = default;
};

// A tap that changed the game's state: a button pressed ("button:" + object path) or a key bound in
// code ("key:pause"). Replays repeat it on the same frame and in the same phase.
struct ReplayTap {
  uint32_t frame = 0;
  uint8_t phase = 0;  // 0: with the frame's pointer events; 1: after the components' updates
  std::string target;
  bool operator==(const ReplayTap&) const = default;
};

struct GhostPose {
  int32_t ms = 0;  // run timer
  Vec3 position;
  Quat rotation;
};

struct ReplaySplit {
  std::string gate;  // checkpoint object name, or "finish"
  int32_t ms = 0;    // run timer
  bool operator==(const ReplaySplit&) const = default;
};

// The world's clock as the run found it, so a re-run takes its first frame from the same state
// (a level opened from the menu starts with the menu's time and physics accumulator).
struct ReplayClock {
  float timeScale = 1;
  float maximumDeltaTime = 0.3333f;
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  int64_t frameCount = 0;
};

struct Replay {
  // 2: poses in 2 mm and 1/2896 steps; 3: frame time indices and steering changes predicted,
  // rotations in 1/1448 steps. Format 2 files are still read.
  static constexpr uint16_t kFormatVersion = 3;
  std::string level;
  std::string gameVersion;
  std::string contentDigest;
  uint64_t seed = 1;
  float fixedStep = 0.02f;
  uint8_t adMode = 0;  // AdMode as a number
  bool offline = false;
  ReplayClock clock;
  std::string prefs;   // encodePreferences text of the store at the start
  std::string save;    // the save file's bytes at the start; empty: no save file
  int32_t lapMs = -1;  // the official lap of the run; -1: the run set no time
  std::vector<float> frameDts;
  std::vector<DriveSample> steps;
  std::vector<ReplayTap> taps;
  std::vector<GhostPose> poses;
  std::vector<ReplaySplit> splits;

  // Interpolated pose at run-timer ms; false before the first pose or without poses.
  bool poseAt(double ms, Vec3& position, Quat& rotation) const;
  // Seconds of game driving covered by the poses (the size goal is per minute of this).
  double drivenSeconds() const { return poses.empty() ? 0 : (poses.back().ms - poses.front().ms) / 1000.0; }
};

// Limits a file must keep (the reader refuses anything larger before inflating it).
constexpr std::size_t kMaxReplayFileBytes = 2u << 20;
constexpr std::size_t kMaxReplayPayloadBytes = 24u << 20;
constexpr std::size_t kMaxReplayFrames = 60 * 60 * 60;  // an hour at 60 fps
constexpr std::size_t kMaxReplaySteps = 60 * 60 * 200;  // an hour of steps at up to 200 Hz

enum class ReplayReadStatus { Ok, Unreadable, OtherVersion };

// Quantises a pose the way the file stores it (writers and ghosts see the same pose).
GhostPose quantisedPose(int32_t ms, Vec3 position, Quat rotation);

std::string encodeReplay(const Replay& replay);
// Ok with `out` filled; otherwise `error` is one line (what was wrong and where).
ReplayReadStatus decodeReplay(std::span<const uint8_t> bytes, Replay& out, std::string& error);

}  // namespace cr
