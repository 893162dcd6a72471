#pragma once
// One checkpoint gate of a level: a trigger volume across the road. When the car (tag "Player")
// drives in, this gate becomes the level's restart point: its object name goes into the progress
// store (which survives the reload a checkpoint restart does), the level's CheckpointManager takes
// its transform, and its visible part turns green. The object's name is its identity and must be
// unique within the level; its rotation is the car's heading after a restart (+Z along the road).
// A restart puts the car inside this gate's trigger: that is not a pass until the car has left it.
#include "platform/core/Component.h"

namespace cr {

class CheckpointManager;
class MainLevelManager;
class MeshRenderer;

class CheckPoint1 : public Component {
 public:
  bool CheckpointReached = false;               // the car has passed this gate in this scene
  MeshRenderer* _checkpointRenderer = nullptr;  // the gate's visible part (scene value)

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  CheckpointManager* _checkpointManager = nullptr;  // on "CheckpointManager"
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
