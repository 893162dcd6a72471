/*
 * Runs the bonus coin's countdown and keeps the coin, the timer text and the two images in step
 * with the store. start decides whether there is a countdown at all; update then counts
 * TimeToCoinDisappear down until the coin is collected or the time is up. A pickup is noticed
 * through the level's flag in the store, which CoinNewCollision sets. Once _isDisactive is true,
 * update only redraws the images.
 */
#include "level/ExtraCoinManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/CoinNewCollision.h"
#include "level/DeviceCulture.h"
#include "platform/core/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"
#include "vehicle/RunReporter.h"

namespace cr {

void ExtraCoinManager::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
}

void ExtraCoinManager::start() {
  if (!_extraCoin) _extraCoin = world().find(names::CoinNew);
  if (!_coinNewAnimation && _extraCoin) _coinNewAnimation = _extraCoin->getComponent<Animator>();
  if (!_bonusCoinTime) _bonusCoinTime = findComponent<Text>(world(), names::CoinBonusTime);
  if (!_backroundECTimer) _backroundECTimer = findComponent<Image>(world(), names::BackroundECTimer);
  if (!_foreground) _foreground = findComponent<Image>(world(), names::Foreground);
  // Keeps the full time before update starts to lower the field; the timer image is filled in
  // proportion to it.
  _eCBaseTime = TimeToCoinDisappear;
  _sceneName = world().activeSceneName();
  // awake serves as a second lookup for objects it did not find the first time.
  if (!_mainLevelManager || !_actualScene) awake();
  if (!_mainLevelManager || !_actualScene) {
    log::error("ExtraCoinManager: no MainLevelManager or SceneManager; no countdown");
    _isDisactive = true;
    return;
  }
  _levelDifficulty = _actualScene->LevelDifficulty;
  _sceneNumber = _actualScene->SceneNumber;
  // Tested before the collected flag, so a checkpoint restart closes the countdown whether or not
  // the coin was collected earlier.
  if (_mainLevelManager->CheckpointUsed) {  // a checkpoint restart has no bonus coin
    hideCoin();
    _isDisactive = true;
  } else if (_mainLevelManager->extraCoinsOf(_levelDifficulty)) {
    if (collectedFlag()) {  // collected on an earlier run
      hideCoin();
      _isDisactive = true;
      if (_bonusCoinTime) _bonusCoinTime->text = "<size=28px><voffset=-0.2em>Collected";
      showForeground(true);
    } else if (_extraCoin) {
      _extraCoin->setActive(true);
    }
  }
}

bool ExtraCoinManager::collectedFlag() const {
  if (!_mainLevelManager) return false;
  const RefArray<bool>* flags = _mainLevelManager->extraCoinsOf(_levelDifficulty);
  // An unknown difficulty or a scene number outside the array reads as not collected; the range
  // test has to come before get.
  return flags && flags->inRange(_sceneNumber) && flags->get(_sceneNumber);
}

void ExtraCoinManager::showForeground(bool collected) {
  if (_foreground) _foreground->sprite = collected ? _collected : _notCollected;
}

void ExtraCoinManager::hideCoin() {
  if (_extraCoin && world().alive(_extraCoin) && _extraCoin->activeSelf()) _extraCoin->setActive(false);
}

void ExtraCoinManager::update() {
  if (_isDisactive) {
    // However the countdown was closed, the fill ends at 0, while the text keeps what was written
    // last.
    if (_backroundECTimer) _backroundECTimer->fillAmount = 0;
    showForeground(collectedFlag());
    return;
  }
  // Tested before the time moves on, so a collected coin can no longer expire and the timer image
  // keeps its last fill.
  if (collectedFlag()) {  // picked up during this run: the countdown stands still from now on
    if (_bonusCoinTime) _bonusCoinTime->text = "<size=28px><voffset=-0.2em>Bonus Coins Collected";
    showForeground(true);
    return;
  }
  const float dt = world().time().deltaTime;  // game time: pauses stop it, slow motion slows it
  TimeToCoinDisappear -= dt;
  _bonusCoinTimeNew += dt;
  if (TimeToCoinDisappear > 0) {
    const Culture& c = cultureOf(world());
    if (_bonusCoinTime) _bonusCoinTime->text = "<size=36px>" + c.formatFloat(TimeToCoinDisappear, "0.0");
    // With a base time of 20 s and 5 s elapsed the fill is 1 - 5 / 20 = 0.75. A base time of 0
    // would divide by zero, hence the test.
    if (_backroundECTimer && _eCBaseTime > 0) _backroundECTimer->fillAmount = 1.f - _bonusCoinTimeNew / _eCBaseTime;
  } else {
    // Stays visible only if the time is exactly 0; below 0 the text is replaced further down in
    // the same call.
    if (_bonusCoinTime) _bonusCoinTime->text = "0";
    showForeground(false);
  }
  // Asked every frame of the window; a state already playing goes on rather than restarting.
  if (TimeToCoinDisappear > 0 && TimeToCoinDisappear < CoinNewCollision::kHideDelay && _coinNewAnimation &&
      _coinNewAnimation->currentState() != "CoinDisappear")
    _coinNewAnimation->Play("CoinDisappear");
  // At exactly 0 the coin is still there, and the next step of game time closes the countdown.
  if (TimeToCoinDisappear < 0) {
    if (_bonusCoinTime) _bonusCoinTime->text = "<size=28px><voffset=-0.2em>Disappeared";
    hideCoin();
    // Sends later updates into the early return, so the "coinExpired" event is posted once.
    _isDisactive = true;
    RunReporter::post(world(), "coinExpired");
  }
}

}  // namespace cr
