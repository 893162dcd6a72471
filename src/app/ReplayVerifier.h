#pragma once
// Re-simulating a replay headless, as `carpet-rally replay verify FILE` does and as a server that
// checks submitted laps would:
//
//   std::vector<uint8_t> bytes = ...;            // the .replay file as received
//   ReplayVerdict v = verifyReplay(bytes, {});
//   v.kind: Identical     the inputs give the recorded lap to the millisecond
//           Different     they give another lap (or none), or the run left the recording
//           Unreadable    not a replay, damaged, or values out of range (v.reason says which)
//           OtherVersion  another replay format, game version or content digest
//   v.level, v.recordedLapMs, v.reproducedLapMs (-1: no lap), v.reason (one line).
//
// The run is the game's own code on the headless backends, from the state the replay names (its
// preferences and save in a temporary data folder removed afterwards, seed, ad mode, network,
// world clock), fed the recorded frame times, physics-step inputs and taps. It never touches the
// player's data. Cost: about the recorded frames' simulation, far faster than real time.
//
// Threads: calls are safe from any thread but run one at a time (a process-wide lock): the
// component registry, the log's file and the culture tables are process-wide. A server that wants
// several verifications at once runs them in worker processes. The log's file is pointed at the
// temporary folder during a call, as every game run points it at its data folder.
#include <cstdint>
#include <span>
#include <string>

namespace cr {

struct Replay;

struct VerifyOptions {
  std::string contentDir;  // empty: the game's own content
  std::string reportFile;  // write the run report (--report lines) here; empty: none
  std::string recordFile;  // record the re-simulated run again here (this build's recorder); empty: no
  // Frames to run past the recording (a viewer that keeps the level on screen); 0 for verifying.
  int extraFrames = 0;
};

struct ReplayVerdict {
  enum class Kind { Identical, Different, Unreadable, OtherVersion };
  Kind kind = Kind::Unreadable;
  std::string level;
  int recordedLapMs = -1;
  int reproducedLapMs = -1;
  std::string reason;
};

ReplayVerdict verifyReplay(std::span<const std::uint8_t> fileBytes, const VerifyOptions& options);
ReplayVerdict verifyReplay(const Replay& replay, const VerifyOptions& options);

// One line for people: "LevelEasy1: recorded 23.456 s, reproduced 23.456 s: identical".
std::string verdictLine(const ReplayVerdict& v);
// The command's exit status: 0 identical, 1 different, 2 unreadable or another version.
int verdictExitCode(const ReplayVerdict& v);

}  // namespace cr
