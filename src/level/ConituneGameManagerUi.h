#pragma once
// A continue button like ContinueGameManager, except that it reads the preference "ActualScene"
// once, before its first frame, and keeps that target while its scene lives.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class ConituneGameManagerUi : public Component {
 public:
  void start() override;
  // Opens _sceneToContinue as checked against the build order (SceneFlow.h).
  void ContinueButton();

  std::string _firstSceneToLoad;  // set in the scene: the scene to open when nothing was played yet
  std::string _sceneToContinue;   // the scene the button opens
};

}  // namespace cr
