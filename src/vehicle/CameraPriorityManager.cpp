/*
 * Finds the two cameras and the rotation area on creation, then switches views by writing a pair
 * of priorities. The two view methods are mirror images, and topDownShown() reads the same
 * priorities back, so no separate flag has to be kept in step. A missing object is logged and ends
 * the switch at that step.
 */
#include "vehicle/CameraPriorityManager.h"

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/CameraRig.h"

namespace cr {

namespace {
OrbitCamera* orbitCameraOf(World& w, std::string_view name) {
  GameObject* o = w.find(name);
  return o ? o->getComponent<OrbitCamera>() : nullptr;
}
}  // namespace

void CameraPriorityManager::awake() {
  if (!_freeLook) _freeLook = orbitCameraOf(world(), names::FreeLookCamera);
  if (!_topDownLocked) _topDownLocked = orbitCameraOf(world(), names::TopDownCamera);
  if (!CameraRotatorUi) CameraRotatorUi = world().find(names::CameraRotatorActivator);
  // Must follow the lookups above, since it works on all three objects.
  TopDownView();
}

void CameraPriorityManager::TopDownView() {
  if (!_topDownLocked) return log::error("CameraPriorityManager: no locked top-down camera");
  _topDownLocked->priority = kShownPriority;
  if (!_freeLook) return log::error("CameraPriorityManager: no free orbit camera");
  _freeLook->priority = kBehindPriority;
  if (!CameraRotatorUi) return log::error("CameraPriorityManager: no camera rotation area");
  CameraRotatorUi->setActive(false);
}

// The rotation area comes first here: without it the method ends before any priority changes, and
// the view stays as it was.
void CameraPriorityManager::FreeLookView() {
  if (!CameraRotatorUi) return log::error("CameraPriorityManager: no camera rotation area");
  CameraRotatorUi->setActive(true);
  if (!_topDownLocked) return log::error("CameraPriorityManager: no locked top-down camera");
  _topDownLocked->priority = kBehindPriority;
  if (!_freeLook) return log::error("CameraPriorityManager: no free orbit camera");
  _freeLook->priority = kShownPriority;
}

bool CameraPriorityManager::topDownShown() const {
  if (!_topDownLocked || !_freeLook) return true;
  // Equal priorities count as top-down; after FreeLookView() the test is 10 >= 11, which is false.
  return _topDownLocked->priority >= _freeLook->priority;
}

void CameraPriorityManager::NewCameraIntro() {
  OrbitCamera* alt = orbitCameraOf(world(), names::TopDownCamera2);
  if (!alt) return log::error("CameraPriorityManager: no camera on \"" + std::string(names::TopDownCamera2) + "\"");
  // Only the pointer changes: the new camera keeps its own priority until the next view switch
  // writes one.
  _topDownLocked = alt;
}

}  // namespace cr
