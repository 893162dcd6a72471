#include "level/PausePanel.h"

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "level/FinishLine.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"
#include "vehicle/CameraSaveManager.h"

namespace cr {

void PausePanel::awake() {
  _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  _engineAudio = world().find(names::EngineAudio);
  if (!_bestLapTimeUi)
    if (GameObject* o = world().find(names::BestLapTimeUI)) _bestLapTimeUi = o->getComponentInChildren<Text>();
  if (!_cameraSaveManager) _cameraSaveManager = findComponent<CameraSaveManager>(world(), names::CameraSaveManager);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void PausePanel::onEnable() {
  world().time().timeScale = _timeScaleOnShow;
  HideUi();
  if (_bestLapTimeUi) _bestLapTimeUi->color = Color::fromBytes(255, 255, 255, 0);
  if (_cameraSaveManager) _cameraSaveManager->SaveCameraOnPauseEnable();
  if (_engineAudio && world().alive(_engineAudio)) _engineAudio->setActive(false);
}

void PausePanel::onDisable() {
  world().time().timeScale = _timeScaleOnHide;
  Preferences* prefs = world().services().prefs;
  for (GameObject* o : _uIObjects) {
    if (!o || !world().alive(o)) continue;
    if (o->name() == names::FpsCounterDisplay) o->setActive(prefs && prefs->getInt(keys::FPSCounter) != 0);
    else o->setActive(true);
  }
  if (_engineAudio && world().alive(_engineAudio)) _engineAudio->setActive(true);
  if (_bestLapTimeUi) _bestLapTimeUi->color = Color::fromBytes(255, 255, 255, 255);
}

void PausePanel::HideUi() {
  for (GameObject* o : _uIObjects)
    if (o && world().alive(o)) o->setActive(false);
}

void PausePanel::SkipLevel() {
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_finishLine) _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  if (!_mainLevelManager || !_finishLine) {
    // Checked before the skip is spent, so a skip is never lost without its completion.
    log::error("PausePanel.SkipLevel: no MainLevelManager or no FinishLine");
    return;
  }
  MainLevelManager& store = *_mainLevelManager;
  if (store.SkipsAmount <= 0) return;
  --store.SkipsAmount;
  store.CheckpointUsed = false;
  store.CheckpointActive = false;
  // Unlocks the next level and pays the first completion when it was locked, remembers the level
  // and saves: the spent skip is saved with it. No lap time is recorded.
  _finishLine->LevelComplete();
}

}  // namespace cr
