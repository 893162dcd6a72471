#include "level/ActualScene.h"

#include <charconv>
#include <cstdint>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "level/FinishLine.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"
#include "progress/MainLevelManager.h"
#include "vehicle/RunReporter.h"

namespace cr {

namespace {

std::string keepOnly(const std::string& s, bool (*keep)(char)) {
  std::string out;
  for (char c : s)
    if (keep(c)) out += c;
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrComma(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ','; }

// Every occurrence removed in one left-to-right pass (what is left after a removal is not searched
// again): "LevelLevelEasy" -> "Easy".
std::string removeAll(const std::string& s, const std::string& what) {
  std::string out;
  std::size_t i = 0;
  for (std::size_t at; (at = s.find(what, i)) != std::string::npos; i = at + what.size()) out.append(s, i, at - i);
  out.append(s, i, std::string::npos);
  return out;
}

Preferences* prefsOf(World& w, const char* step) {
  Preferences* p = w.services().prefs;
  if (!p) log::error(std::string("ActualScene.") + step + ": no preference store");
  return p;
}

}  // namespace

void ActualScene::awake() {
  ActualSceneOpened = world().activeSceneName();
  if (GameObject* f = world().find(names::FinishLine)) _finishLine = f->getComponent<FinishLine>();
  std::string digits = keepOnly(ActualSceneOpened, isDigit);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    // Every level scene carries its number; a scene without one (or an absurd one) gets 0.
    log::error("ActualScene: the scene name '" + ActualSceneOpened + "' holds no usable level number");
    n = 0;
  }
  SceneNumber = n;
  _levelNameNoDigits = keepOnly(ActualSceneOpened, isLetterOrComma);
  LevelDifficulty = removeAll(_levelNameNoDigits, "Level");
  if (GameObject* m = world().find(names::MainLevelManager)) _mainLevelManager = m->getComponent<MainLevelManager>();
}

// References missing at creation are looked up again when a step needs them; a step whose
// reference is still missing stops with a log line (the next press tries again).
bool ActualScene::findReferences(bool needFinishLine) {
  if (needFinishLine && !_finishLine) {
    if (GameObject* f = world().find(names::FinishLine)) _finishLine = f->getComponent<FinishLine>();
    if (!_finishLine) log::error("ActualScene: no FinishLine found under \"FinishLine\"");
  }
  if (!_mainLevelManager) {
    if (GameObject* m = world().find(names::MainLevelManager)) _mainLevelManager = m->getComponent<MainLevelManager>();
    if (!_mainLevelManager) log::error("ActualScene: no MainLevelManager found under \"MainLevelManager\"");
  }
  return (!needFinishLine || _finishLine) && _mainLevelManager;
}

void ActualScene::start() {
  _buttonPrefs = keys::buttonPressed(LevelDifficulty);
  _sceneIndex = world().activeSceneBuildIndex();
  Preferences* p = prefsOf(world(), "Start");
  if (!p) return;
  p->setString(keys::ActualScene, ActualSceneOpened);
  if (SceneNumber != 0) p->setString(_buttonPrefs, std::to_string(SceneNumber));
  if (!findReferences(false)) return;
  _mainLevelManager->LevelUnlock(LevelDifficulty, SceneNumber);  // opening a level unlocks it
  _mainLevelManager->SavePlayerData();
}

void ActualScene::countDownRestartsToAd() {
  if (_mainLevelManager->AdsDisabled) return;  // ad-free: the counter is left alone
  Preferences* p = world().services().prefs;
  AdPacing(*p).levelStarted();  // may go below 0
}

void ActualScene::GoToMainMenu() {
  Preferences* p = prefsOf(world(), "GoToMainMenu");
  if (!p || !findReferences(true)) return;
  if (_finishLine->IsFinished) {
    // The continue button then opens the next level, and the level select preselects it.
    ++SceneNumber;
    p->setString(keys::ActualScene, _levelNameNoDigits + std::to_string(SceneNumber));
    p->setString(_buttonPrefs, std::to_string(SceneNumber));
  }
  _mainLevelManager->SavePlayerData();
  world().loadScene(std::string(names::MainMenuScene));
}

void ActualScene::Continue() {
  Preferences* p = prefsOf(world(), "Continue");
  if (!p || !findReferences(false)) return;
  countDownRestartsToAd();
  _mainLevelManager->CheckpointUsed = false;
  _mainLevelManager->CheckpointActive = false;
  const int next = nextBuildIndex(world(), _sceneIndex);
  if (next < 0) {
    // The last scene of the build order has nothing after it: back to the menu, whose continue
    // button and level select stay on this level.
    p->setString(keys::ActualScene, ActualSceneOpened);
    if (SceneNumber != 0) p->setString(_buttonPrefs, std::to_string(SceneNumber));
    _mainLevelManager->SavePlayerData();
    world().loadScene(std::string(names::MainMenuScene));
    return;
  }
  _mainLevelManager->SavePlayerData();
  // The build order puts the next level right after this one, and a room's level 42 before the
  // next room's level 1.
  world().loadScene(next);
}

void ActualScene::RestartLevel(bool UsingCheckpoint) {
  if (!prefsOf(world(), "RestartLevel") || !findReferences(false)) return;
  _mainLevelManager->CheckpointUsed = UsingCheckpoint;
  _mainLevelManager->CheckpointActive = UsingCheckpoint;
  countDownRestartsToAd();
  _mainLevelManager->SavePlayerData();
  RunReporter::post(world(), "restart", {{"from", UsingCheckpoint ? "checkpoint" : "plain"}});
  world().loadScene(ActualSceneOpened);
}

}  // namespace cr
