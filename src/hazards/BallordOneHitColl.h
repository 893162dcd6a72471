#pragma once
// A one-hit bollard: the car touching it ends the run. The phone vibrates (unless vibration is
// off), the view switches to the locked top-down camera, the car is frozen where it is, the
// bollard turns red and 1 s of game time later the game-over panel opens.
#include "platform/core/Component.h"

namespace cr {

class Material;
class UIPanelManager;
class CameraPriorityManager;

class BallordOneHitColl : public Component {
 public:
  static constexpr float kPanelDelay = 1.f;  // seconds of game time from the hit to the panel

  UIPanelManager* _uIManager = nullptr;                 // scene value, else "UIPanelManager"'s
  Material* _redBollardMaterial = nullptr;              // scene value: the bollard as hit
  CameraPriorityManager* _cameraPrioManager = nullptr;  // scene value, else "CameraPriorityManager"'s

  void awake() override;
  void onCollisionEnter(const Collision& collision) override;
  Routine BallordColorPulse(GameObject* bollard);
};

}  // namespace cr
