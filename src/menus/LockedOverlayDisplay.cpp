/*
 * Writes how many levels are still needed into the label of a card's locked overlay, once at
 * start. UnlockedLevelCounter must have its count ready by then, as later changes are not picked
 * up.
 */
#include "menus/LockedOverlayDisplay.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "menus/LevelItemDisplay.h"
#include "menus/UnlockedLevelCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void LockedOverlayDisplay::awake() {
  _levelItemDisplay = gameObject().getComponentInParent<LevelItemDisplay>();
  _levelsToUnlock = gameObject().getComponentInChildren<Text>(true);
}

void LockedOverlayDisplay::start() {
  auto* counter = findComponent<UnlockedLevelCounter>(world(), names::UnlockedLevelCounter);
  if (!counter || !_levelItemDisplay || !_levelsToUnlock) {
    log::error("LockedOverlayDisplay: no UnlockedLevelCounter, card or label");
    return;
  }
  _levelsCompleted = counter->LevelsCompleted;
  // Needing 30 with 12 completed leaves 18. A result of 0 or less belongs to an open card, whose
  // locked overlay LevelItemDisplay deactivates.
  _levelsLeftToUnlock = _levelItemDisplay->LevelsToUnlock - _levelsCompleted;
  _levelsToUnlock->text = "Complete " + std::to_string(_levelsLeftToUnlock) + " levels to unlock";
}

}  // namespace cr
