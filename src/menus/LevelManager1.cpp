/*
 * Runs the level select of one difficulty: which toggles respond, which level is selected, and
 * what the record, medal and play button show. Enabling it looks up the progress store, restores
 * the remembered level, applies the locks and stores the selected scene name. A click rewrites
 * both preferences and refreshes the labels, and ContinueButton loads from the remembered number.
 * Difficulty rows supply member pointers that pick the store's arrays.
 */
#include "menus/LevelManager1.h"

#include <algorithm>
#include <charconv>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "level/DeviceCulture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

namespace {

// A whole decimal number, or nothing ("7" yes; "", "7a", " 7" no).
bool parseLevelNumber(const std::string& s, int& n) {
  // Parsing "7a" succeeds but stops at the letter, so the end position must also be checked to
  // reject trailing characters.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

void LevelManager1::awake() {
  _allLeveles.clear();
  // A toggle's position in this list is its level number minus one, so the toggles must sit under
  // _levels in level order.
  if (_levels) _allLeveles = _levels->getComponentsInChildren<Toggle>(true);
  if (AssetStore* assets = world().assets()) _medals = MedalTable::load(assets->contentDir() + "/medals.json");
}

Medal LevelManager1::medalOf(int n) const {
  const Difficulty* d = findDifficulty(LevelDifficult);
  if (!d || !_mainLevelManager) return Medal::None;
  return _medals.medalFor(levelScene(n), (_mainLevelManager->*d->storeRecords).get(n));
}

void LevelManager1::onEnable() {
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  // This has to precede LastButtonClicked, which stores the scene of whichever toggle is on.
  LastChosenLevel();
  LevelChecker();
  startRoutine(ToggleOffEndFrame());
  LastButtonClicked();
}

std::string LevelManager1::levelScene(int n) const { return "Level" + LevelDifficult + std::to_string(n); }

bool LevelManager1::levelSceneExists(int n) const {
  World& w = world();
  // An empty build order counts every scene as present.
  return w.buildOrder().empty() || w.buildIndexOf(levelScene(n)) >= 0;
}

// Returns 0 for text that is no number, else 1 up to the toggle count: with 42 toggles, a stored
// 43 gives 42.
int LevelManager1::rememberedLevel() const {
  Preferences* p = world().services().prefs;
  const std::string text = p && p->hasKey(buttonKey()) ? p->getString(buttonKey()) : "1";
  int n = 0;
  if (!parseLevelNumber(text, n)) {
    log::error("LevelManager1: remembered level '" + text + "' of " + LevelDifficult + " is no number");
    return 0;
  }
  // Finishing the last level stores the number after it; a number beyond the toggles selects the
  // last level.
  return std::clamp(n, 1, std::max(1, int(_allLeveles.size())));
}

void LevelManager1::LastChosenLevel() {
  Preferences* p = world().services().prefs;
  if (!p || _allLeveles.empty()) return;
  if (!p->hasKey(buttonKey())) p->setString(buttonKey(), "1");
  const int n = rememberedLevel();
  if (n > 0) _allLeveles[std::size_t(n - 1)]->setIsOn(true);
}

void LevelManager1::LevelChecker() {
  const Difficulty* d = findDifficulty(LevelDifficult);
  if (!d || !_mainLevelManager) {
    log::error("Ups... Wrong LevelDifficulty input");
    return;
  }
  const RefArray<int32_t>& levels = _mainLevelManager->*d->storeLevels;
  for (std::size_t j = 0; j < _allLeveles.size(); ++j) {
    Toggle* t = _allLeveles[j];
    const bool built = levelSceneExists(int(j) + 1);
    // Level 1 keeps the state its scene gives it unless its scene is not built yet.
    if (j == 0 && built) continue;
    // Entry j opens level j + 1: level 8 needs entry 7 to be at least 1. Records, by contrast, are
    // read at the level's own number.
    const bool open = built && levels.get(long(j)) >= 1;
    t->setInteractable(open);
    if (Image* image = t->gameObject().getComponentInChildren<Image>(true))
      image->color = open ? kUnlockedColor : kLockedColor;
  }
}

// allowSwitchOff keeps its scene value until the end of the enabling frame; after that the group
// must hold a selection.
Routine LevelManager1::ToggleOffEndFrame() {
  co_await EndOfFrame{};
  ToggleGroupIfSwitchOff();
}

void LevelManager1::ToggleGroupIfSwitchOff() {
  if (_toggleGroup && _toggleGroup->allowSwitchOff) _toggleGroup->allowSwitchOff = false;
}

void LevelManager1::LastButtonClicked() {
  Preferences* p = world().services().prefs;
  if (!p) return;
  // The name comes from the toggle's object rather than its index; if several are on, the last
  // one's scene stays stored.
  for (Toggle* t : _allLeveles)
    if (t->isOn) p->setString(keys::ActualScene, "Level" + LevelDifficult + t->gameObject().name());
}

void LevelManager1::LevelClicked(Toggle* button) {
  Preferences* p = world().services().prefs;
  if (!button || !p) return;
  const std::string name = button->gameObject().name();
  _actualButtonPressed = name;
  p->setString(keys::ActualScene, "Level" + LevelDifficult + name);
  p->setString(buttonKey(), name);
  int n = 0;
  if (!parseLevelNumber(name, n)) {
    log::error("LevelManager1: level toggle '" + name + "' is not named by its number");
    return;
  }
  RecordDisplayer(LevelDifficult, n);
  showPlayState(n);
}

void LevelManager1::RecordDisplayer(const std::string& levelDificulty, int actualButtonPressed) {
  if (levelDificulty.empty() || !_mainLevelManager) return;
  const Difficulty* d = findDifficulty(levelDificulty);
  if (!d) return;
  const float record = (_mainLevelManager->*d->storeRecords).get(actualButtonPressed);
  if (!_recordTime) return;
  // Zero or less counts as having no record, so it is not shown as 00.000.
  _recordTime->text = record > 0 ? cultureOf(world()).formatFloat(record, "00.000") : kNoRecordText;
  if (_medalLabel) {
    const Medal m = medalOf(actualButtonPressed);
    _medalLabel->text = m == Medal::None ? "No medal yet" : std::string(medalName(m)) + " medal";
  }
}

// Only the scene's presence in the build order decides this, not the lock state.
void LevelManager1::showPlayState(int levelNumber) {
  const bool built = levelSceneExists(levelNumber);
  if (_playButton) _playButton->setInteractable(built);
  if (_playLabel) _playLabel->text = built ? _playText : _comingSoonText;
}

void LevelManager1::ContinueButton() {
  // Reads the stored number, not the toggles; 0 means it was unreadable and already logged.
  const int n = rememberedLevel();
  if (n <= 0) return;
  if (!levelSceneExists(n)) {
    log::error("LevelManager1: " + levelScene(n) + " is not built into the game yet");
    return;
  }
  world().loadScene(levelScene(n));
}

}  // namespace cr
