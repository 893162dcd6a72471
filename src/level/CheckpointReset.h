#pragma once
// Clears the checkpoint state of the progress store before its first frame, so a scene that
// carries it (the main menu) never lets a stale restart point follow the player into a level.
#include "platform/core/Component.h"

namespace cr {

class MainLevelManager;

class CheckpointReset : public Component {
 public:
  void start() override;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
