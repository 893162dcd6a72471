/*
 * Seeds one preference with the scene's amount at start and leaves an existing value alone, so
 * later starts never reset it.
 */
#include "menus/SkipManager.h"

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void SkipManager::start() {
  Preferences* p = world().services().prefs;
  if (!p) {
    log::error("SkipManager: no preference store");
    return;
  }
  if (!p->hasKey(keys::SkipLevel)) p->setInt(keys::SkipLevel, _skipAmountLevels);
}

}  // namespace cr
