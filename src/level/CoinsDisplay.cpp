/*
 * Copies the balance from the store to the label each frame in the device's number format, so a
 * changed balance shows without any notification.
 */
#include "level/CoinsDisplay.h"

#include "game/ObjectNames.h"
#include "level/DeviceCulture.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

void CoinsDisplay::awake() {
  // Leaves the pointer null if the object or its component is absent.
  if (GameObject* m = world().find(names::MainLevelManager)) _mainLevelManager = m->getComponent<MainLevelManager>();
}

void CoinsDisplay::update() {
  if (!_mainLevelManager) awake();  // the store may come later; nothing to show until then
  if (!_mainLevelManager || !Coins) return;
  const Culture& c = cultureOf(world());
  Coins->text = c.formatInt(_mainLevelManager->Coins);
}

}  // namespace cr
