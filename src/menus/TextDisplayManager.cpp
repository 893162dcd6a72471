#include "menus/TextDisplayManager.h"

#include "game/PrefKeys.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "progress/Difficulty.h"

namespace cr {

namespace {

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // matched again. from must not be empty, as an empty pattern is found at every position.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

bool isLetterOrComma(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ','; }

}  // namespace

void TextDisplayManager::awake() {
  Preferences* p = world().services().prefs;
  if (!p) return;
  if (!p->hasKey(keys::ActualScene)) p->setString(keys::ActualScene, "LevelEasy1");
  else if (p->getString(keys::ActualScene) == "LevelUltraHard43") p->setString(keys::ActualScene, "LevelUltraHard42");
}

std::string TextDisplayManager::labelFor(std::string_view sceneName) {
  std::string letters;
  for (char c : sceneName)
    if (isLetterOrComma(c)) letters += c;
  for (const Difficulty& d : difficulties()) {
    // The letters must match as a whole: LevelMedium12 reduces to LevelMedium, and one extra
    // letter anywhere means no match.
    if (letters != "Level" + std::string(d.name)) continue;
    // Difficulty to room, room to "Level ", then the leading "Level" to the room and a hyphen:
    // LevelMedium12 -> LevelKitchen12 -> LevelLevel 12 -> Kitchen - Level 12.
    std::string s = replaceAll(std::string(sceneName), d.name, d.room);
    s = replaceAll(s, d.room, "Level ");
    // rfind from position 0 tests the prefix only, so the "Level " in front of the number stays.
    if (s.rfind("Level", 0) == 0) s.replace(0, 5, std::string(d.room) + " - ");
    return s;
  }
  return {};
}

void TextDisplayManager::update() {
  Preferences* p = world().services().prefs;
  if (!p) return;
  const std::string scene = p->getString(keys::ActualScene);
  ActualScene.clear();
  for (char c : scene)
    if (isLetterOrComma(c)) ActualScene += c;
  if (scene == _shownFor && _actualSelectedLv) return;  // unchanged since the label was built
  // The label names what the continue button opens: after a room's level 42 the next room's
  // level 1, not a level 43.
  const std::string opens = storedSceneToOpen(world(), scene);
  const std::string label = labelFor(opens.empty() ? scene : opens);
  if (!_wrongScene.check(!label.empty(), [] { return "Ups... Something goeas wrong with TextDisplayManager"; })) return;
  if (_actualSelectedLv) _actualSelectedLv->text = label;
  _shownFor = scene;
}

}  // namespace cr
