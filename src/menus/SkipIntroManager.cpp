/*
 * Ends the intro in a fixed order: flag, timer, interface, intro camera and last the skip button.
 * A missing timer, camera or button logs an error and stops the sequence there, with the earlier
 * steps already done.
 */
#include "menus/SkipIntroManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/TimerManager.h"
#include "platform/core/Log.h"
#include "platform/render/CameraRig.h"

namespace cr {

void SkipIntroManager::awake() {
  if (!_introCamera) _introCamera = findComponent<OrbitCamera>(world(), names::IntroCamera);
  if (!_timerManager) _timerManager = findComponent<TimerManager>(world(), names::TimerManager);
}

void SkipIntroManager::SkipIntro() {
  // Raised before the checks, so code that polls IsSkipped sees the intro as over even if a later
  // step returns early.
  IsSkipped = true;
  if (!_timerManager) return log::error("SkipIntroManager: no TimerManager to reset");
  ResetTimer();
  for (GameObject* o : _uI)
    if (o && world().alive(o)) o->setActive(true);
  if (!_introCamera) return log::error("SkipIntroManager: no intro camera to hide");
  // Hiding the intro camera stops its director, so the rig blends back to the level's cameras.
  _introCamera->gameObject().setActive(false);
  if (!_skipIntroButton) return log::error("SkipIntroManager: no skip button to hide");
  _skipIntroButton->setActive(false);
}

void SkipIntroManager::ResetTimer() {
  if (!_timerManager) return log::error("SkipIntroManager: no TimerManager to reset");
  _timerManager->Timer = 0;
}

}  // namespace cr
