#pragma once
// What scenes there are, for players and developers at the terminal: `carpet-rally levels` lists
// the rooms with their levels' scene names and medal times (gold, silver, bronze seconds from
// medals.json), and a --scene that names no scene is answered with the rooms and the pattern of
// the names instead of the load error alone.
#include <iosfwd>
#include <string>

namespace cr {

// Whether contentDir holds a scene of that name (scenes/NAME.json).
bool sceneExists(const std::string& contentDir, const std::string& name);
// The lines that follow "no such scene": the other scenes, the level pattern with the rooms, and
// where to see every level.
std::string sceneNamesHint(const std::string& contentDir);
// Prints the table; 0, or 1 when medals.json cannot be read (the table is printed without times).
int listLevels(const std::string& contentDir, std::ostream& out);

}  // namespace cr
