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
class PlayableDirector;

class CamerasController : public Component {
 public:
  // In hierarchy order, taken on creation; hidden ones too (a replacement camera shown later).
  std::vector<OrbitCamera*> _cameras;
  std::string _carName = "Car2";  // "" means "Car2"
  CameraRig* _camera = nullptr;
  // The intro sequence player on the object of _cameras[1].
  PlayableDirector* _playableDirector = nullptr;

  static constexpr int kIntroCameraTrack = 1;  // the intro timeline's track that drives _camera

  void awake() override;
  // The level's intro sequence player, or nullptr when the level has none.
  PlayableDirector* introDirector() const { return _playableDirector; }

 private:
  // Finds the intro sequence player and binds its track 1 to _camera's object.
  void bindIntroSequence();
};

}  // namespace cr
