/*
 * Accumulates scaled frame time until IsFinished is set, then keeps copying the stopped Timer to
 * LapTime.
 */
#include "level/TimerManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void TimerManager::awake() { Timer = 0; }

void TimerManager::update() {
  if (!IsFinished) Timer += world().time().deltaTime;  // scaled: pauses and slow motion apply
  if (Timer > float(_secondsToAd) && !IsStarted) {
    if (Preferences* p = world().services().prefs) {
      p->setInt("InterstitialAd", 1);
      // Set only after the preference is written, so without a store the attempt and its log line
      // repeat each frame.
      IsStarted = true;
    } else {
      log::error("TimerManager: no preference store for \"InterstitialAd\"");
    }
  }
  if (IsFinished) LapTime = Timer;
}

void TimerManager::Finished() { LapTime = Timer; }

}  // namespace cr
