#pragma once
// Plain reload of the active scene, without any bookkeeping: no preference, store flag or counter
// changes (ActualScene.RestartLevel is the level's own restart).
#include <string>

#include "platform/core/Component.h"

namespace cr {

class RestartScene : public Component {
 public:
  void start() override;
  void RestartLevel();

 private:
  std::string _actualLevel;  // the active scene's name, taken before the first frame
};

}  // namespace cr
