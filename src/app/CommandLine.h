#pragma once
#include <optional>
#include <string>

#include "app/Game.h"

namespace cr {

struct CommandLine {
  GameOptions game;
  bool help = false;
  int frames = -1;            // --frames N: stop after N frames (-1: run until quit)
  std::string inputScript;    // --input FILE
  std::string reportFile;     // --report FILE
  std::string screenshot;     // --screenshot FILE.png
  bool benchmark = false;     // --benchmark
  bool fullscreen = false;    // --fullscreen
};

// Parses the game's options; nullopt with a message on a bad command line.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace cr
