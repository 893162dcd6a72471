#include "level/ConituneGameManagerUi.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace cr {

void ConituneGameManagerUi::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("ConituneGameManagerUi: no preference store");
  _sceneToContinue = p->hasKey("ActualScene") ? p->getString("ActualScene") : _firstSceneToLoad;
}

void ConituneGameManagerUi::ContinueButton() { world().loadScene(_sceneToContinue); }

}  // namespace cr
