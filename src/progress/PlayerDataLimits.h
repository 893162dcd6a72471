#pragma once
// The values the game itself can ever put into the progress: what a save written by hand, a cloud
// string or an imported snapshot must stay within before the game takes it. The game never holds
// fewer than 0 coins or skips, a level entry other than 0 (locked) or 1 (unlocked), or a best time
// that is negative or not a finite number of seconds (0 is "no record").
#include <string>

#include "progress/PlayerData.h"

namespace cr {

// The first value of `d` the game could never have written, named with its field and index
// ("Coins is -1; ..."); empty when every value is one the game writes.
std::string valueTheGameNeverWrites(const PlayerData& d);

}  // namespace cr
