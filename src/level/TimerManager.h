#pragma once
// The run's clock, on the scene object "TimerManager". Timer counts seconds of game time from the
// level scene's start (pauses at time scale 0 do not count, slow motion counts slowly) until the
// finish trigger sets IsFinished. After _secondsToAd seconds of play it raises the interstitial
// flag (the integer preference "InterstitialAd" = 1) once; a finish before then sets IsStarted
// first, so a short run never raises it.
#include "game/FaultOnce.h"
#include "platform/core/Component.h"

namespace cr {

class TimerManager : public Component {
 public:
  float Timer = 0;          // seconds of game time since the level started; stops at the finish
  float LapTime = 0;        // the run's time, copied from Timer at the finish
  bool IsStarted = false;   // interstitial flag raised for this level, or the finish reached
  bool IsFinished = false;  // the run has ended (set by the finish trigger)
  int _secondsToAd = 0;     // scene value: seconds of play before the interstitial flag

  void awake() override;
  void update() override;
  // The finish: LapTime = Timer.
  void Finished();

 private:
  FaultOnce _noPrefs;
};

}  // namespace cr
