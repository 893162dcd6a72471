#pragma once
// Where the ways out of a level and the menu's continue buttons lead, checked against the build
// order before anything is loaded: a stored scene name (the "ActualScene" preference) can name a
// scene the game does not have, and a build index past the last scene loads nothing.
#include <string>

#include "platform/core/World.h"

namespace cr {

// The build index after `index`; -1 when `index` is the last scene of the build order or none.
int nextBuildIndex(const World& world, int index);

// The scene a stored scene name opens: the name itself when the build order holds it (or when the
// world has no build order). "Level" + room + 43, which finishing a room's level 42 leaves behind,
// opens the scene after that level 42 in the build order (the next room's level 1), or level 42
// itself when it ends the build order. Any other name opens nothing: "".
std::string storedSceneToOpen(const World& world, const std::string& stored);

// Requests the load of what `stored` opens. A name that opens nothing writes one line naming
// `who` and opens `fallback` instead when that one opens something; else nothing is loaded.
void loadStoredScene(World& world, const std::string& stored, const std::string& fallback, const char* who);

}  // namespace cr
