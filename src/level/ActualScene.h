#pragma once
// A level's identity and the ways out of it, on the scene object "SceneManager" of every level.
// The scene name gives the identity: "Level" + difficulty + level number ("LevelHard7": difficulty
// "Hard", number 7). Opening the level unlocks it, remembers it for the menu's continue button
// and saves; every exit (menu, next level, restart) saves first and loads its scene last.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class FinishLine;
class MainLevelManager;

class ActualScene : public Component {
 public:
  std::string ActualSceneOpened;  // the active scene's name, for example "LevelHard7"
  int SceneNumber = 0;            // all digits of the name read as one number (7)
  std::string LevelDifficulty;    // _levelNameNoDigits without "Level" ("Hard")

  void awake() override;
  void start() override;

  // Leaves for "MainMenu1"; after a finished run the continue button then opens the next level.
  void GoToMainMenu();
  // Goes on to the next scene in build order (after a room's level 42 the next room's level 1);
  // after the last scene of the build order back to the menu, which stays on this level.
  void Continue();
  // Reloads this level; with true the car starts at the last checkpoint reached.
  void RestartLevel(bool UsingCheckpoint);

  const std::string& levelNameNoDigits() const { return _levelNameNoDigits; }
  const std::string& buttonPrefs() const { return _buttonPrefs; }
  int sceneIndex() const { return _sceneIndex; }

 private:
  bool findReferences(bool needFinishLine);
  void countDownRestartsToAd();

  std::string _levelNameNoDigits;  // letters a-z, A-Z and commas of the name ("LevelHard")
  int _sceneIndex = -1;            // build index of the active scene
  FinishLine* _finishLine = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;
  std::string _buttonPrefs;  // "Button" + LevelDifficulty + "Pressed"
};

}  // namespace cr
