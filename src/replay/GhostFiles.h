#pragma once
// Where replays live and how they are read and kept:
//   the player's best run of a level   <data>/ghosts/<Level>.replay   (written by the recorder)
//   the shipped "medal" run            <content>/ghosts/<Level>.replay (the autopilot's lap, made
//                                      by tools/make_medal_ghosts.sh from the final content)
// Writes are atomic (a crash leaves the old file or the new one). A file that exists but does not
// read (damaged, another format, over the size limit) is renamed to "<file>.bad" with one log line
// and reads as no ghost; the game never stops over it.
#include <optional>
#include <string>

#include "replay/ReplayFormat.h"

namespace cr {

class GhostFiles {
 public:
  static std::string playerGhostPath(const std::string& dataDir, const std::string& level);
  static std::string medalGhostPath(const std::string& contentDir, const std::string& level);
  // False (with one log line) when the file could not be written.
  static bool write(const std::string& path, const Replay& replay);
  // The replay in the file, or none: missing (no log), or unreadable (set aside when asked, one log
  // line). Shipped content is never renamed: setAside false.
  static std::optional<Replay> read(const std::string& path, bool setAside);
};

}  // namespace cr
