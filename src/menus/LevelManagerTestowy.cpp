/*
 * Opens one of three fixed easy levels: the first unconditionally, the other two only when the
 * integer preference named after the level before them is stored as exactly 1.
 */
#include "menus/LevelManagerTestowy.h"

#include "game/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

namespace {

bool gateOpen(World& w, std::string_view key) {
  Preferences* p = w.services().prefs;
  // Without a store or the key the gate stays shut.
  return p && p->hasKey(key) && p->getInt(key) == 1;
}

}  // namespace

void LevelManagerTestowy::Level1() { world().loadScene("LevelEasy1"); }

void LevelManagerTestowy::Level2() {
  if (gateOpen(world(), keys::LevelEasy1)) world().loadScene("LevelEasy2");
}

void LevelManagerTestowy::Level3() {
  if (gateOpen(world(), keys::LevelEasy2)) world().loadScene("LevelEasy3");
}

}  // namespace cr
