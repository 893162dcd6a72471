#pragma once
// Remembers the free orbit camera's place across level loads: the pause panel stores its X and Y
// axis values in the preferences "_m_XAxis" and "_m_YAxis", and every level puts the camera back
// there before its first frame (both 0 on first play).
#include "platform/core/Component.h"

namespace cr {

class OrbitCamera;

class CameraSaveManager : public Component {
 public:
  OrbitCamera* _freeLookCamera = nullptr;  // else the camera of "FreeLookCamera"
  float _m_XAxis = 0;                      // degrees around the car
  float _m_YAxis = 0;                      // 0 bottom ring .. 1 top ring

  void SaveCameraOnPauseEnable();

  void awake() override;
  void start() override;
};

}  // namespace cr
