/*
 * Runs the end of a level when the car reaches the finish trigger. onTriggerEnter marks the timer
 * as finished, slows the game, lets TimerManager close the run and reports the lap; LevelComplete
 * then pays and unlocks, and a routine brings confetti and the panel. Rewards and lock state go by
 * ActualScene's difficulty, while the unlock call and the preference keys use the one cut from the
 * scene name, so the two must agree.
 */
#include "level/FinishLine.h"

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "level/FinishPanelManager.h"
#include "level/TimerManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/services/Prefs.h"
#include "progress/MainLevelManager.h"
#include "vehicle/CarEngineSound.h"
#include "vehicle/RunReporter.h"

namespace cr {

namespace {

// "LevelHard7" -> "Hard": every "Level" removed, then every digit.
std::string difficultyOfScene(const std::string& scene) {
  // "LevelHard7" loses "Level" at index 0, leaving "Hard7", and the second loop drops the 7.
  // "VeryHard" keeps its inner capital, as the preference keys are built from this exact text.
  std::string noLevel;
  for (std::size_t i = 0; i < scene.size();) {
    if (scene.compare(i, 5, "Level") == 0) {
      i += 5;
    } else {
      noLevel += scene[i++];
    }
  }
  std::string out;
  for (char c : noLevel)
    if (c < '0' || c > '9') out += c;
  return out;
}

}  // namespace

// The names must match exactly, including case; an unknown difficulty earns 0.
int FinishLine::completionReward(std::string_view difficulty) {
  if (difficulty == "Easy" || difficulty == "Medium") return 2;
  if (difficulty == "Hard") return 3;
  if (difficulty == "VeryHard") return 4;
  if (difficulty == "UltraHard") return 5;
  return 0;
}

void FinishLine::awake() {
  if (!_timerManager) _timerManager = findComponent<TimerManager>(world(), names::TimerManager);
  if (!_finishPanelManager) _finishPanelManager = findComponent<FinishPanelManager>(world(), names::FinishPanelManager);
  // The right side is looked up only when the left is unset, so a scene that sets the left one
  // must set both.
  if (!_leftConfetti) {
    _leftConfetti = world().find(names::LeftConfetti);
    _rightConfett = world().find(names::RightConfetti);
  }
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _actualScene = findComponent<ActualScene>(world(), names::SceneManager);
  _carEngineSound = findComponent<CarEngineSound>(world(), names::EngineAudio);
  _difficulty = difficultyOfScene(world().activeSceneName());
}

// References missing at creation are looked up again when the finish needs them.
bool FinishLine::findReferences() {
  // Running awake() again is harmless to scene values, because those fields are looked up only
  // while null.
  if (!_timerManager || !_mainLevelManager || !_actualScene) awake();
  if (!_timerManager) log::error("FinishLine: no TimerManager found under \"TimerManager\"");
  if (!_mainLevelManager) log::error("FinishLine: no MainLevelManager found under \"MainLevelManager\"");
  if (!_actualScene) log::error("FinishLine: no ActualScene found under \"SceneManager\"");
  return _timerManager && _mainLevelManager && _actualScene;
}

void FinishLine::onTriggerEnter(Collider& other) {
  const bool player = other.gameObject().compareTag(names::PlayerTag);
  if (!player) return;
  if (!findReferences()) return;
  // The car's arrival counts as the start of the interstitial window, so a run finished before
  // _secondsToAd never raises the flag.
  _timerManager->IsStarted = true;
  IsFinished = true;
  if (_carEngineSound) _carEngineSound->CarPitchDivide = kEnginePitchDivide;
  if (_finishPanelManager) _finishPanelManager->HideUi();
  else log::error("FinishLine: no FinishPanelManager found under \"FinishPanelManager\"");
  _timerManager->IsFinished = true;
  // The panel delay is game time, so it stretches with this scale: at 0.5, a delay of 1 s would
  // take 2 real seconds.
  world().time().timeScale = kSlowMotion;
  _timerManager->Finished();
  // A run restarted from a gate reports null instead of a lap; otherwise 62.5 s becomes 62500,
  // with fractions of a millisecond cut off.
  RunReporter::post(
      world(), "finish",
      {{"lapMs", _mainLevelManager->CheckpointUsed ? nlohmann::json(nullptr)
                                                   : nlohmann::json(int(_timerManager->LapTime * 1000.f))}});
  LevelComplete();
  startRoutine(confettiAndPanel());
}

void FinishLine::LevelComplete() {
  if (!findReferences()) return;
  const int n = _actualScene->SceneNumber;
  const std::string& d = _actualScene->LevelDifficulty;
  int p = n;
  if (RefArray<int32_t>* levels = _mainLevelManager->levelsOf(d)) {
    // Entry n belongs to level n + 1: still locked means level n was never completed before.
    if (levels->inRange(n) && levels->get(n) == 0) {
      // Finishing Hard level 3 for the first time finds entry 3 at 0: it pays 3 coins, unlocks
      // level 4 and makes p 4. On a replay the entry is no longer 0, so nothing is paid and p
      // stays 3.
      IsCollectingCoin = true;
      _mainLevelManager->addCoins(completionReward(d));
      p = n + 1;
      _mainLevelManager->LevelUnlock(_difficulty, n + 1);
    }
  }
  if (Preferences* prefs = world().services().prefs) {
    // This value follows the latest finish, while the highest level only rises: replaying level 3
    // with 7 reached stores "3" here and leaves 7 alone.
    prefs->setString(keys::buttonPressed(_difficulty), std::to_string(p));
    if (prefs->getInt(keys::highestLevelReached(_difficulty)) < p)
      prefs->setInt(keys::highestLevelReached(_difficulty), p);
  } else {
    log::error("FinishLine: no preference store");
  }
  _mainLevelManager->SavePlayerData();
}

Routine FinishLine::confettiAndPanel() {
  if (_confetti) {
    for (GameObject* side : {_leftConfetti, _rightConfett})
      if (side && world().alive(side)) instantiate(world(), *_confetti, side);
  }
  // Confetti starts before the wait, so it fills the time until the panel opens.
  co_await WaitSeconds{kPanelDelay};
  if (!_finishPanelManager) _finishPanelManager = findComponent<FinishPanelManager>(world(), names::FinishPanelManager);
  if (_finishPanelManager) _finishPanelManager->FinishPanelActivator();
  else log::error("FinishLine: no FinishPanelManager found under \"FinishPanelManager\"");
}

}  // namespace cr
