/*
 * Fills the display once, at start, from the store and the finish line's result. It must therefore
 * start after LevelComplete has run; earlier, IsCollectingCoin is still false and the balance
 * lacks the reward.
 */
#include "level/LevelCompletedRewards.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/DeviceCulture.h"
#include "level/FinishLine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

namespace {

// Switches the label's whole object, not just its text; an unset label is skipped.
void show(Text* t, bool on) {
  if (t) t->gameObject().setActive(on);
}

}  // namespace

void LevelCompletedRewards::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  _sceneManager = findComponent<ActualScene>(world(), names::SceneManager);
}

void LevelCompletedRewards::start() {
  if (!_mainLevelManager || !_finishLine || !_sceneManager) awake();
  if (!_mainLevelManager || !_finishLine || !_sceneManager) {
    log::error("LevelCompletedRewards: no MainLevelManager, FinishLine or SceneManager");
    return;
  }
  const Culture& c = cultureOf(world());
  if (_coinsDisplayTxt) _coinsDisplayTxt->text = c.formatInt(_mainLevelManager->Coins);
  // Exactly one label of the pair is switched on, so the scene's own visibility does not matter.
  const bool paidNow = _finishLine->IsCollectingCoin;
  show(_rewardedCoins, paidNow);
  show(_rewardedCoinsCompleted, !paidNow);
  const int n = _sceneManager->SceneNumber;
  log::info("Co pokazuje level " + std::to_string(n));
  // The flag says the coin is owned, not on which run it was taken. An unknown difficulty leaves
  // both labels as the scene has them.
  if (const RefArray<bool>* flags = _mainLevelManager->extraCoinsOf(_sceneManager->LevelDifficulty)) {
    const bool collected = flags->get(n);
    show(_rewardedExtraCoins, collected);
    show(_rewardedExtraCoinsCompleted, !collected);
  }
}

}  // namespace cr
