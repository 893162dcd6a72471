/*
 * Remembers the level list's scroll position in a float preference: start restores it and update
 * stores each change.
 */
#include "menus/LvWrapperPosition.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiLayout.h"

namespace cr {

void LvWrapperPosition::start() {
  Preferences* p = world().services().prefs;
  if (!p || !_levelWrapper) {
    log::error("LvWrapperPosition: no level list container");
    return;
  }
  // With nothing stored yet, the list keeps the position its scene gives it.
  if (!p->hasKey(kKey)) {
    p->setFloat(kKey, 0.f);
    return;
  }
  _levelWrapperPos = p->getFloat(kKey);
  _levelWrapper->anchoredPosition = {0, _levelWrapperPos};
}

void LvWrapperPosition::update() {
  Preferences* p = world().services().prefs;
  if (!p || !_levelWrapper) return;
  const float y = _levelWrapper->anchoredPosition.y;
  // Comparing first avoids writing the preference on frames without movement.
  if (!p->hasKey(kKey) || p->getFloat(kKey) != y) p->setFloat(kKey, y);
}

}  // namespace cr
