#include "level/ConituneGameManagerUi.h"

#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void ConituneGameManagerUi::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("ConituneGameManagerUi: no preference store");
  _sceneToContinue = p->hasKey("ActualScene") ? p->getString("ActualScene") : _firstSceneToLoad;
}

void ConituneGameManagerUi::ContinueButton() { loadStoredScene(world(), _sceneToContinue, _firstSceneToLoad, "ConituneGameManagerUi"); }

}  // namespace cr
