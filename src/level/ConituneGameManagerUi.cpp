/*
 * The target is fixed in start(), so a preference written later does not change it; with no stored
 * scene it is _firstSceneToLoad, which loadStoredScene also receives.
 */
#include "level/ConituneGameManagerUi.h"

#include "game/PrefKeys.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void ConituneGameManagerUi::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("ConituneGameManagerUi: no preference store");
  _sceneToContinue = p->hasKey(keys::ActualScene) ? p->getString(keys::ActualScene) : _firstSceneToLoad;
}

void ConituneGameManagerUi::ContinueButton() {
  loadStoredScene(world(), _sceneToContinue, _firstSceneToLoad, "ConituneGameManagerUi");
}

}  // namespace cr
