#include "level/CheckpointManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/CheckpointRewardAdd.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"
#include "progress/MainLevelManager.h"

namespace cr {

void CheckpointManager::awake() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void CheckpointManager::start() {
  CheckpointReached = false;
  _player = world().find(names::Player);
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  PlayerRestartPos();
}

// References missing earlier are looked up again; a step without them stops with a log line.
bool CheckpointManager::findReferences() {
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_actualScene) _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  if (!_mainLevelManager || !_actualScene) {
    log::error("CheckpointManager: no MainLevelManager or no ActualScene on \"SceneManager\"");
    return false;
  }
  return true;
}

void CheckpointManager::PlayerRestartPos() {
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) {
    log::error("CheckpointManager: no MainLevelManager to read the checkpoint from");
    return;
  }
  MainLevelManager& store = *_mainLevelManager;
  if (!store.CheckpointActive) {
    store.CheckpointUsed = false;  // a normal start: the run is timed
    return;
  }
  if (store.LastCheckpointName.empty()) return;  // nothing to go to: the car stays at the start
  GameObject* gate = world().find(store.LastCheckpointName);
  if (!gate || !_player) {
    // The flag stays set: the restart point was not used.
    log::error("CheckpointManager: cannot place the car at checkpoint '" + store.LastCheckpointName + "'");
    return;
  }
  _player->transform().setPosition(gate->transform().position());
  _player->transform().setRotation(gate->transform().rotation());
  _restartGate = gate;
  // Consumed: usable again only once the car passes a gate in this run.
  store.CheckpointActive = false;
}

void CheckpointManager::CloseNotices() {
  for (GameObject* notice : {_noInternetConection, _noAdAvailable})
    if (notice && world().alive(notice)) notice->setActive(false);
}

void CheckpointManager::CheckpointButton() {
  if (!findReferences()) return;
  MainLevelManager& store = *_mainLevelManager;
  if (store.AdsDisabled) {
    store.CheckpointActive = true;
    store.CheckpointUsed = true;
    _actualScene->RestartLevel(true);
    return;
  }
  Network* net = world().services().network;
  if (!net || !net->reachable()) {
    if (_noInternetConection) _noInternetConection->setActive(true);
    return;
  }
  showAd();
}

void CheckpointManager::showAd() {
  if (!_checkpointRewardAdd) return log::error("CheckpointManager: no CheckpointRewardAdd to pay the restart with");
  if (!_checkpointRewardAdd->IsLoaded) {
    // A tap that shows nothing would look broken: say why instead.
    log::info("CheckpointManager: no checkpoint advert loaded yet");
    if (_noAdAvailable) _noAdAvailable->setActive(true);
    return;
  }
  _checkpointRewardAdd->ShowAd();
  // RestartLevel counts the restart that follows the advert back down, so an advert-paid restart
  // does not bring the next interstitial closer while the counter is 3 or less.
  if (Preferences* p = world().services().prefs) AdPacing(*p).paidRestart();
}

}  // namespace cr
