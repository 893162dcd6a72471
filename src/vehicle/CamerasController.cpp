/*
 * Sets up the level's cameras once, on creation. It finds the rig on the main camera and the orbit
 * cameras below this object, ties the intro sequence to the rig, then points each orbit camera at
 * the car. A missing rig or intro is logged and the cameras still get their car.
 */
#include "vehicle/CamerasController.h"

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PlayableDirector.h"

namespace cr {

void CamerasController::awake() {
  if (_carName.empty()) _carName = names::DefaultFollowedCar;
  GameObject* main = world().find(names::MainCamera);
  _camera = main ? main->getComponent<CameraRig>() : nullptr;
  if (!_camera) log::error("CamerasController: no camera rig on \"" + std::string(names::MainCamera) + "\"");
  _cameras = gameObject().getComponentsInChildren<OrbitCamera>(true);
  // Needs _camera and _cameras, so it has to come after both are filled.
  bindIntroSequence();
  for (OrbitCamera* cam : _cameras) {
    GameObject* car = world().find(_carName);
    if (!car) return log::error("CamerasController: no car object \"" + _carName + "\" to follow");
    cam->follow = car;
    cam->lookAt = car;
  }
}

void CamerasController::bindIntroSequence() {
  // The intro camera is taken by position, index 1, so the order of the orbit cameras under this
  // object matters.
  if (_cameras.size() < 2)
    return log::error("CamerasController: '" + gameObject().name() +
                      "' needs two orbit cameras, the second for the intro");
  _playableDirector = _cameras[1]->gameObject().getComponent<PlayableDirector>();
  if (!_playableDirector)
    return log::error("CamerasController: no PlayableDirector on '" + _cameras[1]->gameObject().name() + "'");
  // Without a rig the track stays unbound; awake() has already logged that.
  if (_camera) _playableDirector->setGenericBinding(kIntroCameraTrack, &_camera->gameObject());
}

}  // namespace cr
