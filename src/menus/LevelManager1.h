#pragma once
// The level select of one difficulty (a main-menu panel): one toggle per level, named "1".."42",
// under _levels and in one toggle group, so exactly one level is selected. Locked levels are greyed
// and cannot be picked; the selected level's best lap time is shown; the play button starts it.
//
// The selection is remembered per difficulty in "Button" + difficulty + "Pressed" (decimal text)
// and re-applied, with the lock states, each time the panel is enabled. A level whose scene is not
// built into the game (not in the build order) is shown locked and the play button refuses it, so
// the panel never asks for a scene that does not exist.
#include <string>
#include <vector>

#include "game/PrefKeys.h"
#include "level/MedalTable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class Button;
class GameObject;
class MainLevelManager;
class Text;
class Toggle;
class ToggleGroup;

class LevelManager1 : public Component {
 public:
  // Colours of a level toggle's image.
  static constexpr Color kUnlockedColor{6 / 255.f, 165 / 255.f, 1.f, 1.f};
  static constexpr Color kLockedColor{197 / 255.f, 197 / 255.f, 197 / 255.f, 1.f};
  // The record label when the level has no record yet.
  static constexpr const char* kNoRecordText = "  -";

  void awake() override;
  void onEnable() override;

  // Each level toggle calls this with itself when its value changes: selects that level.
  void LevelClicked(Toggle* button);
  // The play button: loads the remembered level's scene, when it is built into the game.
  void ContinueButton();

  void LastChosenLevel();
  void LevelChecker();
  void LastButtonClicked();
  void ToggleGroupIfSwitchOff();
  void RecordDisplayer(const std::string& levelDificulty, int actualButtonPressed);
  Routine ToggleOffEndFrame();

  // "Level" + LevelDifficult + n.
  std::string levelScene(int n) const;
  // Whether the scene of level n is built into the game (every scene counts when the world has
  // no build order, as in a bare test world).
  bool levelSceneExists(int n) const;
  // The medal the stored best time of level n earns against the level's targets.
  Medal medalOf(int n) const;

  std::string LevelDifficult;           // the panel's difficulty (scene)
  GameObject* _levels = nullptr;        // the container of the level toggles (scene)
  std::vector<Toggle*> _allLeveles;     // every toggle under _levels; index k - 1 is level k
  ToggleGroup* _toggleGroup = nullptr;  // (scene)
  MainLevelManager* _mainLevelManager = nullptr;
  std::string _actualButtonPressed;  // name of the toggle LevelClicked last reported
  Text* _recordTime = nullptr;       // the selected level's best lap time (scene)
  Button* _playButton = nullptr;     // (scene) not interactable for a level not built yet
  Text* _playLabel = nullptr;        // (scene) "Play" or "Coming soon"
  std::string _playText = "Play";
  std::string _comingSoonText = "Coming soon";
  Text* _medalLabel = nullptr;  // (scene) the selected level's medal

 private:
  std::string buttonKey() const { return keys::buttonPressed(LevelDifficult); }
  // The remembered level number, clamped to the toggles; 0 when the stored text is no number.
  int rememberedLevel() const;
  void showPlayState(int levelNumber);
  MedalTable _medals;  // content/medals.json, read on creation
};

}  // namespace cr
