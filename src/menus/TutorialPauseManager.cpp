/*
 * Hides the interface in start and leaves its return to a coroutine that waits out the intro.
 * introRunning combines the end of that wait with the skip flag, and TutorialTrigger polls it to
 * hold back tips.
 */
#include "menus/TutorialPauseManager.h"

#include "menus/SkipIntroManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

void TutorialPauseManager::start() {
  for (GameObject* o : _uIObjects)
    if (o && world().alive(o)) o->setActive(false);
  startRoutine(TutorialPanelActivator());
}

bool TutorialPauseManager::introRunning() const {
  return !IntroOver && !(_skipIntroManager && _skipIntroManager->IsSkipped);
}

Routine TutorialPauseManager::TutorialPanelActivator() {
  co_await WaitSeconds{_timeOfTutorialPanelActivator};
  // Set before the manager check, so tips are not held back when the manager is missing.
  IntroOver = true;
  if (!_skipIntroManager) {
    log::error("TutorialPauseManager: no SkipIntroManager");
    co_return;
  }
  // After a skip the timer already counts driving: with a skip at 3 s and a wait of 10 s, a reset
  // here would lose about 7 s.
  if (!_skipIntroManager->IsSkipped) _skipIntroManager->ResetTimer();
  for (GameObject* o : _uIObjects)
    if (o && world().alive(o)) o->setActive(true);
  if (_skipIntroButton && world().alive(_skipIntroButton)) _skipIntroButton->setActive(false);
}

}  // namespace cr
