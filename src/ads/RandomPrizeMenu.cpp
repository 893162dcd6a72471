/*
 * The state of one opening is carried by _activeDraw: onEnable sets it, DrawAPrize clears it, and
 * update then turns the button off on its next run.
 */
#include "ads/RandomPrizeMenu.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"

namespace cr {

void RandomPrizeMenu::onEnable() {
  _activeDraw = true;
  if (_drawAPrizeButton) _drawAPrizeButton->setInteractable(true);
  for (GameObject* o : {_mainMenuUI, _car360})
    if (o) o->setActive(false);
}

void RandomPrizeMenu::start() { _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager); }

void RandomPrizeMenu::update() {
  if (!_activeDraw && _drawAPrizeButton) _drawAPrizeButton->setInteractable(false);
}

void RandomPrizeMenu::onDisable() {
  // Disabling can also come from the scene unloading, so alive() is asked before the object itself
  // is touched.
  for (GameObject* o : {_mainMenuUI, _car360})
    if (o && world().alive(o) && !o->destroyed()) o->setActive(true);
}

void RandomPrizeMenu::DrawAPrize() {
  if (!_activeDraw) return;
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) return log::error("RandomPrizeMenu: no MainLevelManager");
  // Cleared only once the manager is found, so a failed lookup does not use up the draw.
  _activeDraw = false;
  const int coins = world().random().range(kDrawMin, kDrawEnd);
  _mainLevelManager->addCoins(coins);
}

}  // namespace cr
