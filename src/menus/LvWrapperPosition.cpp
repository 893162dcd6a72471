/*
 * Carries the list's vertical offset between visits through one preference: start applies the
 * stored value, then update follows the container and stores its offset.
 */
#include "menus/LvWrapperPosition.h"

#include "game/PrefKeys.h"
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
  // On a first visit there is nothing to restore, so the container keeps its scene position.
  if (!p->hasKey(keys::LastLvWrapperPos)) {
    p->setFloat(keys::LastLvWrapperPos, 0.f);
    return;
  }
  _levelWrapperPos = p->getFloat(keys::LastLvWrapperPos);
  _levelWrapper->anchoredPosition = {0, _levelWrapperPos};
}

void LvWrapperPosition::update() {
  Preferences* p = world().services().prefs;
  if (!p || !_levelWrapper) return;
  const float y = _levelWrapper->anchoredPosition.y;
  // Comparing first avoids a store write on frames where the list has not moved.
  if (!p->hasKey(keys::LastLvWrapperPos) || p->getFloat(keys::LastLvWrapperPos) != y)
    p->setFloat(keys::LastLvWrapperPos, y);
}

}  // namespace cr
