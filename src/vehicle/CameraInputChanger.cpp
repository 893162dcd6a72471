/*
 * start() gives the input a provider that shares a pointer cell with this object. Axis requests
 * reach axisValue() through that cell until onDestroy() empties it.
 */
#include "vehicle/CameraInputChanger.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cr {

void CameraInputChanger::start() {
  _notTouched = true;
  _self = std::make_shared<const CameraInputChanger*>(this);
  Input* input = &world().input();
  // A local copy lets the lambda hold the cell itself, which must outlive this object.
  std::shared_ptr<const CameraInputChanger*> self = _self;
  input->setAxisProvider([self, input](const std::string& axisName) {
    return *self ? (*self)->axisValue(axisName) : input->platformAxis(axisName);
  });
}

void CameraInputChanger::onDestroy() {
  if (_self) *_self = nullptr;
}

float CameraInputChanger::axisValue(const std::string& axisName) const {
  if (_notTouched) return 0;
  const Input& input = world().input();
  const bool x = axisName == "Mouse X";
  if (!x && axisName != "Mouse Y") {
    log::error("Input <" + axisName + "> not recognyzed.");
    return 0;
  }
  // With no finger down the platform's own axis is passed on, not divided by the sensitivity.
  if (input.touchCount() == 0) return input.platformAxis(axisName);
  const Vec2 d = input.touches()[0].deltaPosition;
  // A swipe of 10 pixels at sensitivity 0.2 gives 50, so a larger sensitivity value turns the
  // camera less.
  return x ? d.x / TouchSensitivity_x : d.y / TouchSensitivity_y;
}

}  // namespace cr
