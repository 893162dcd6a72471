#include "level/ContinueGameManager.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace cr {

void ContinueGameManager::update() {
  Preferences* p = world().services().prefs;
  if (!p) return;
  _sceneToContinue = p->hasKey("ActualScene") ? p->getString("ActualScene") : _firstSceneToLoad;
}

void ContinueGameManager::ContinueButton() { world().loadScene(_sceneToContinue); }

}  // namespace cr
