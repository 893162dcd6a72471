#pragma once
// Files the game cannot use but must not destroy (a damaged save or preference file) are renamed
// aside to path + ".bad-" + the UTC date and time (YYYYMMDD-HHMMSS), with "-N" added when that name
// is taken, so a person can still look into them. One rule for every such file of the game.
#include <cstddef>
#include <functional>
#include <string>

namespace cr {

// Now in UTC as YYYYMMDD-HHMMSS.
std::string utcStamp();

struct SetAsideResult {
  bool ok = false;
  std::string target;  // where the file went (ok), or where it was to go
  int error = 0;       // errno of the failed rename (not ok)
};

// Renames the file at `path` to its first free set-aside name with that stamp (YYYYMMDD-HHMMSS;
// a component with a clock of its own passes that clock's).
SetAsideResult setAsideFile(const std::string& path, const std::string& stamp = utcStamp());

// Keeps the newest `keep` set-aside copies of `path` and removes the older ones, except those
// keepAnyway says must stay (a copy that still holds a player's progress is never removed).
void pruneSetAside(const std::string& path, std::size_t keep,
                   const std::function<bool(const std::string& copy)>& keepAnyway = {});

}  // namespace cr
