/*
 * Pays out the bonus coin as the car enters its trigger, then lets the visible ending play.
 * onTriggerEnter changes the progress store first, balance and then flag, so that the later
 * SavePlayerData call covers both. Animation, sound, run report and effect need no result from
 * each other, and a missing one does not hold back the payment. _alreadyTrigger links the two
 * trigger callbacks: entering sets it, leaving clears it.
 */
#include "level/CoinNewCollision.h"

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/CoinGetInfoManager.h"
#include "level/ExtraCoinManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"
#include "vehicle/RunReporter.h"

namespace cr {

void CoinNewCollision::awake() {
  if (!_coinNewAnimator) _coinNewAnimator = findComponent<Animator>(world(), names::CoinNew);
  _coinGetInfoManager = findComponent<CoinGetInfoManager>(world(), names::CoinGetInfo);
  _coinCollectedExtraCoinManager = findComponent<AudioSource>(world(), names::ExtraCoinManager);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
}

// Without this object the pickup effect stays a child of the coin and is hidden along with it.
void CoinNewCollision::start() { _obstacles = world().find(names::Obstacles); }

void CoinNewCollision::onTriggerEnter(Collider& other) {
  // A car may enter with several tagged colliders; after the first has paid, the others stop here.
  if (!other.gameObject().compareTag(names::PlayerTag) || _alreadyTrigger) return;
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_actualScene) _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  // Leaving before _alreadyTrigger is set keeps the coin collectable, so a later entry can try
  // again.
  if (!_mainLevelManager || !_actualScene) {
    log::error("CoinNewCollision: no MainLevelManager or SceneManager; the coin stays");
    return;
  }
  const std::string& d = _actualScene->LevelDifficulty;
  const int n = _actualScene->SceneNumber;
  CollectedThisTime = true;
  _alreadyTrigger = true;

  if (!_coinGetInfoManager) _coinGetInfoManager = findComponent<CoinGetInfoManager>(world(), names::CoinGetInfo);
  if (_coinGetInfoManager) _coinGetInfoManager->CoinHolderActivator();
  else log::error("CoinNewCollision: no CoinGetInfoManager under \"CoinGetInfo\"");
  // The notice's label is active only once the notice is shown.
  _coinGetText = findComponent<Text>(world(), names::CoinGetText);
  if (_coinGetText) _coinGetText->text = "+" + std::to_string(CoinsAmount) + " $";

  _mainLevelManager->addCoins(CoinsAmount);
  // A difficulty outside the five still pays; it only has no flag to set.
  if (RefArray<bool>* flags = _mainLevelManager->extraCoinsOf(d)) flags->set(n, true);

  if (_coinNewAnimator) _coinNewAnimator->Play("CoinDisappear");
  if (_coinCollectedExtraCoinManager) _coinCollectedExtraCoinManager->Play();
  _mainLevelManager->SavePlayerData();
  // With the seconds its countdown still had, so a sweep can tell how close the coin was.
  nlohmann::json fields{{"value", CoinsAmount}};
  // Both values come from the countdown: with a length of 30 s and 12.5 s left, the report carries
  // left 12.5 and limit 30. Without the manager the report has the value alone.
  if (auto* timer = findComponent<ExtraCoinManager>(world(), names::ExtraCoinManager))
    fields["left"] = timer->TimeToCoinDisappear, fields["limit"] = timer->countdownLength();
  RunReporter::post(world(), "coin", fields);

  if (_completeParticle) {
    GameObject* effect = instantiate(world(), *_completeParticle, &gameObject());
    // Under the obstacles the effect keeps playing after the coin is hidden.
    if (effect && _obstacles && world().alive(_obstacles)) effect->setParent(_obstacles, true);
  }
  // Hiding the coin here at once would cut off the animation just started on it, so that step is
  // left to a routine.
  startRoutine(hideLater());
}

void CoinNewCollision::onTriggerExit(Collider&) { _alreadyTrigger = false; }

Routine CoinNewCollision::hideLater() {
  co_await WaitSeconds{kHideDelay};
  gameObject().setActive(false);
}

}  // namespace cr
