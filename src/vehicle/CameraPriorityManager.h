#pragma once
// Switches the level's view between the locked top-down camera and the free orbit camera by their
// priorities (the camera rig shows the higher one). Every level starts top-down with the touch
// area that turns the free camera hidden; the view buttons switch, and a one-hit bollard forces
// top-down again.
#include "platform/core/Component.h"

namespace cr {

class GameObject;
class OrbitCamera;

class CameraPriorityManager : public Component {
 public:
  OrbitCamera* _topDownLocked = nullptr;  // else the camera of "TopDownCamera"
  OrbitCamera* _freeLook = nullptr;       // else the camera of "FreeLookCamera"
  GameObject* CameraRotatorUi = nullptr;  // else "CameraRotatorActivator"

  static constexpr int kShownPriority = 11;
  static constexpr int kBehindPriority = 10;

  void TopDownView();
  void FreeLookView();
  // After the intro: the locked view becomes the camera of "TopDownCamera2" (priorities stay).
  void NewCameraIntro();
  // Whether the locked top-down view is the one shown (also when a camera is missing).
  bool topDownShown() const;

  void awake() override;
};

}  // namespace cr
