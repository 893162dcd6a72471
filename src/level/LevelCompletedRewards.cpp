#include "level/LevelCompletedRewards.h"

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/FinishLine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

namespace {

template <class T>
T* lookUp(World& w, std::string_view name) {
  GameObject* o = w.find(name);
  return o ? o->getComponent<T>() : nullptr;
}

void show(Text* t, bool on) {
  if (t) t->gameObject().setActive(on);
}

}  // namespace

void LevelCompletedRewards::awake() {
  _mainLevelManager = lookUp<MainLevelManager>(world(), names::MainLevelManager);
  _finishLine = lookUp<FinishLine>(world(), names::FinishLine);
  _sceneManager = lookUp<ActualScene>(world(), names::SceneManager);
}

void LevelCompletedRewards::start() {
  if (!_mainLevelManager || !_finishLine || !_sceneManager) awake();
  if (!_mainLevelManager || !_finishLine || !_sceneManager) {
    log::error("LevelCompletedRewards: no MainLevelManager, FinishLine or SceneManager");
    return;
  }
  const Culture& c = world().services().culture ? *world().services().culture : Culture::invariant();
  if (_coinsDisplayTxt) _coinsDisplayTxt->text = c.formatInt(_mainLevelManager->Coins);
  const bool paidNow = _finishLine->IsCollectingCoin;
  show(_rewardedCoins, paidNow);
  show(_rewardedCoinsCompleted, !paidNow);
  const int n = _sceneManager->SceneNumber;
  log::info("Co pokazuje level " + std::to_string(n));
  if (const RefArray<bool>* flags = _mainLevelManager->extraCoinsOf(_sceneManager->LevelDifficulty)) {
    const bool collected = flags->get(n);
    show(_rewardedExtraCoins, collected);
    show(_rewardedExtraCoinsCompleted, !collected);
  }
}

}  // namespace cr
