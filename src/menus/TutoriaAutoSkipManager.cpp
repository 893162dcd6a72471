/*
 * When a level loads, one preference decides between leaving the scene as it is and ending the
 * intro, swapping the locked cameras and asking the priority manager for its intro camera, in that
 * order. Lowering the preference touches no camera, so it takes effect at the next start().
 */
#include "menus/TutoriaAutoSkipManager.h"

#include "game/PrefKeys.h"
#include "menus/SkipIntroManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/CameraRig.h"
#include "platform/services/Prefs.h"
#include "vehicle/CameraPriorityManager.h"

namespace cr {

namespace {
void showCamera(OrbitCamera* cam, bool shown) {
  if (cam) cam->gameObject().setActive(shown);
}
}  // namespace

void TutoriaAutoSkipManager::start() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("TutoriaAutoSkipManager: no preference store");
  if (prefs->getInt(keys::CamDemoSkip) > 0) return;  // the demonstration plays
  // Without this manager no camera is switched; a missing CameraPriorityManager is reported only
  // after the swap.
  if (!_skipIntroManager) return log::error("TutoriaAutoSkipManager: no SkipIntroManager");
  _skipIntroManager->SkipIntro();
  showCamera(_orbitCamLocked, false);
  showCamera(_orbitCamLockedzoom, false);
  showCamera(_newOrbitCamLocked, true);
  showCamera(_newOrbitCamLockedzoom, true);
  if (!_cameraPriorityManager) return log::error("TutoriaAutoSkipManager: no CameraPriorityManager");
  _cameraPriorityManager->NewCameraIntro();
}

void TutoriaAutoSkipManager::CounterForCamDemoSkip() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("TutoriaAutoSkipManager: no preference store");
  // From 1, two calls leave -1, which start() treats like 0.
  prefs->setInt(keys::CamDemoSkip, prefs->getInt(keys::CamDemoSkip) - 1);
}

}  // namespace cr
