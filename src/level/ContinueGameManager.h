#pragma once
// The main menu's continue button: opens the scene named by the preference "ActualScene" (the
// level being played, or the next one after a finished level), or _firstSceneToLoad before any
// level has been played. Follows the preference every frame, so changes made while the menu is
// open are picked up.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class ContinueGameManager : public Component {
 public:
  void update() override;
  // Opens _sceneToContinue as checked against the build order (SceneFlow.h).
  void ContinueButton();

  std::string _firstSceneToLoad;  // set in the scene: the scene to open when nothing was played yet
  std::string _sceneToContinue;   // the scene the button opens
};

}  // namespace cr
