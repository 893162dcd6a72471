#pragma once
// Feeds finger swipes to the camera rig: installs itself as the input's axis provider, so the free
// orbit camera turns by "Mouse X" / "Mouse Y" = the first touch's movement this frame (pixels)
// divided by the sensitivity. While the rotation area is not touched both axes read 0, so a swipe
// on the steering wheel never turns the camera. The provider is global: the last changer to start
// serves every camera of the world.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace cr {

class CameraInputChanger : public Component {
 public:
  float TouchSensitivity_x = 0.2f;  // pixels per axis unit
  float TouchSensitivity_y = 0.2f;
  bool _notTouched = true;

  void notTouchedOn() { _notTouched = true; }    // the rotation area is released
  void notTouchedOff() { _notTouched = false; }  // the rotation area is pressed

  // The value of a named axis as the camera rig asks for it.
  float axisValue(const std::string& axisName) const;

  void start() override;
  void onDestroy() override;

 private:
  // Shared with the installed provider, cleared on destruction: a provider outliving its changer
  // (another scene's objects may still ask during the frame it goes) reads the engine's own axes.
  std::shared_ptr<const CameraInputChanger*> _self;
};

}  // namespace cr
