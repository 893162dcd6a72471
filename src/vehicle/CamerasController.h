#pragma once
// Points every orbit camera of the level (this object's and its children's) at the car named
// _carName, and finds the rig controller on "Main Camera". The second orbit camera's object is
// where the level's intro sequence plays; its output track 1 drives _camera.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class CameraRig;
class GameObject;
class OrbitCamera;

class CamerasController : public Component {
 public:
  std::vector<OrbitCamera*> _cameras;  // in hierarchy order, taken on creation
  std::string _carName = "Car2";       // "" means "Car2"
  CameraRig* _camera = nullptr;
  // The object of _cameras[1], which carries the intro sequence player.
  GameObject* _playableDirector = nullptr;

  void awake() override;

 private:
  // Binds the intro sequence's track 1 to _camera. Levels carry no intro sequence player yet, so
  // this only keeps the object the intro plays on.
  void bindIntroSequence();
};

}  // namespace cr
