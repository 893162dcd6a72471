/*
 * Copies the two axis values from the preferences to the camera in start, and from the camera back
 * to the preferences when SaveCameraOnPauseEnable() is called.
 */
#include "vehicle/CameraSaveManager.h"

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/CameraRig.h"
#include "platform/services/Prefs.h"

namespace cr {

void CameraSaveManager::awake() {
  // A camera already set is kept; the lookup by name is only the fallback, and start() reports it
  // if that fails too.
  if (_freeLookCamera) return;
  GameObject* o = world().find(names::FreeLookCamera);
  _freeLookCamera = o ? o->getComponent<OrbitCamera>() : nullptr;
}

void CameraSaveManager::start() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("CameraSaveManager: no preference store");
  _m_XAxis = prefs->getFloat(keys::XAxis);
  _m_YAxis = prefs->getFloat(keys::YAxis);
  if (!_freeLookCamera) return log::error("CameraSaveManager: no free orbit camera");
  // Both values are written together, as they describe one place on the orbit.
  _freeLookCamera->xAxisValue = _m_XAxis;
  _freeLookCamera->yAxisValue = _m_YAxis;
}

void CameraSaveManager::SaveCameraOnPauseEnable() {
  if (!_freeLookCamera) return log::error("CameraSaveManager: no free orbit camera");
  // Reads the camera at the moment of the call, so turns made since the level started are
  // included. The fields are updated even when there is no store to write to.
  _m_XAxis = _freeLookCamera->xAxisValue;
  _m_YAxis = _freeLookCamera->yAxisValue;
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("CameraSaveManager: no preference store");
  prefs->setFloat(keys::XAxis, _m_XAxis);
  prefs->setFloat(keys::YAxis, _m_YAxis);
}

}  // namespace cr
