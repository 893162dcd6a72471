/*
 * Accumulates scaled frame time until IsFinished is set, and hands one long-run notice to
 * AdPacing.
 */
#include "level/TimerManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"

namespace cr {

void TimerManager::awake() { Timer = 0; }

void TimerManager::update() {
  if (!IsFinished) Timer += world().time().deltaTime;  // scaled: pauses and slow motion apply
  if (Timer > float(_secondsToAd) && !IsStarted) {
    Preferences* p = world().services().prefs;
    if (_noPrefs.check(p, [] { return "TimerManager: no preference store for \"InterstitialAd\""; })) {
      AdPacing(*p).levelRanLong();
      // Set only after the notice went out, so without a preference store the test repeats on
      // later updates.
      IsStarted = true;
    }
  }
  if (IsFinished) LapTime = Timer;
}

void TimerManager::Finished() { LapTime = Timer; }

}  // namespace cr
