#pragma once
// The first level's camera demonstration (its intro flight with the demonstration's locked
// cameras) plays while the preference "1EasyCamDemoSkip" is above 0. The start-up checker sets it to
// 1 on every start of the app; CounterForCamDemoSkip lowers it once the demonstration was seen, so
// later loads skip the intro at once and switch to the replacement locked cameras.
#include "platform/core/Component.h"

namespace cr {

class CameraPriorityManager;
class OrbitCamera;
class SkipIntroManager;

class TutoriaAutoSkipManager : public Component {
 public:
  SkipIntroManager* _skipIntroManager = nullptr;
  OrbitCamera* _orbitCam1 = nullptr;  // kept for the scenes; not read
  // The demonstration's locked cameras and their replacements; a level without a zoomed variant
  // leaves those two unset.
  OrbitCamera* _orbitCamLocked = nullptr;
  OrbitCamera* _orbitCamLockedzoom = nullptr;
  OrbitCamera* _newOrbitCamLockedzoom = nullptr;
  OrbitCamera* _newOrbitCamLocked = nullptr;
  GameObject* _introCameraHolder = nullptr;  // kept for the scenes; not read
  CameraPriorityManager* _cameraPriorityManager = nullptr;

  void start() override;

  // Lowers "1EasyCamDemoSkip" by 1 (no lower bound).
  void CounterForCamDemoSkip();
};

}  // namespace cr
