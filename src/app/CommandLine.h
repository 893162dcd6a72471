#pragma once
// The program's command line: playing (the default), `save ...`, `services ...`, `replay verify`,
// `content check` and `levels`. Parsed by
// CLI11, so every subcommand has its own --help and values are checked before anything starts.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"

namespace cr {

struct CommandLine {
  enum class Command { Play, Save, ContentCheck, Services, ReplayVerify, Levels };
  Command command = Command::Play;

  // Playing.
  GameOptions game;
  int frames = -1;                        // --frames N: stop after N frames (-1: run until quit)
  std::string inputScript;                // --input FILE
  std::string reportFile;                 // --report FILE
  std::string screenshot;                 // --screenshot FILE.png
  bool benchmark = false;                 // --benchmark
  bool fullscreen = false;                // --fullscreen
  bool autopilot = false;                 // --autopilot: the autopilot drives the player's car
  int autopilotStyle = 0;                 // --autopilot-style N: which of its driving styles
  bool verbose = false;                   // --verbose: info lines on the terminal too (the log file has them always)
  bool untilFinish = false;               // --until-finish: end the run at the finish (exit 3 if frames run out)
  std::string uiDump;                     // --ui-dump FILE: the widgets on screen as JSON after the run
  int windowWidth = 0, windowHeight = 0;  // --window WxH (0: the default size)
  std::string replayFile;                 // --replay FILE: watch a replay instead of playing
  std::string recordFile;                 // --record FILE: also write each level run's replay here

  // `replay verify FILE`.
  std::string verifyFile;

  // `save CMD ARGS... [--culture C]`.
  std::string saveCommand;  // inspect, write, cloud-export, cloud-import
  std::vector<std::string> saveArgs;
  std::string saveCulture;  // empty: from the environment

  // `services boards [BOARD]`, `services snapshot export|import FILE [--culture C]`.
  std::string servicesCommand;  // "boards", "snapshot export", "snapshot import"
  std::vector<std::string> servicesArgs;
  std::string servicesCulture;  // empty: from the environment
};

// Parses argv. On --help or --version prints to out and returns nullopt with exitCode 0; on a bad
// command line prints one line and a hint to err and returns nullopt with exitCode 2.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int& exitCode);

// The program's version (from the build).
const char* programVersion();

}  // namespace cr
