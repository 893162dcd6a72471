#pragma once
// The lap-time label. While the run goes on it shows the timer ("00.000": at least two integer
// digits, exactly three decimals); once the finish line reports the level finished it fixes the
// run's official time, EndedLapTime, cut down to whole milliseconds, and shows that. A run that
// was restarted from a checkpoint has no time: "NO TIME" and EndedLapTime = 9999 throughout.
// The label must stay active after the finish: the finish summary reads EndedLapTime when the
// finish panel opens.
#include "game/FaultOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/services/FloatText.h"

namespace cr {

class Text;
class TimerManager;
class FinishLine;
class MainLevelManager;

class LapTimeUI : public Component {
 public:
  static constexpr float kNoTime = 9999.f;  // EndedLapTime of a run restarted from a checkpoint

  Text* _currentTime = nullptr;                   // scene value
  TimerManager* _timerManager = nullptr;          // scene value, else "TimerManager"
  FinishLine* _finishLine = nullptr;              // scene value, else "FinishLine"
  float EndedLapTime = 0;                         // seconds, a multiple of 0.001
  MainLevelManager* _mainLevelManager = nullptr;  // scene value, else "MainLevelManager"

  void awake() override;
  void start() override;
  void update() override;
  // Flashes the label orange for 2 s of game time (a button may start it).
  void TexTColorChangeOnHit();

 private:
  Routine flash();
  bool findReferences();

  Color _originalColor;
  bool _checkpointUsed = false;  // read once, before the first frame
  FaultOnce _missing;
  FloatText _shown;  // the time as last formatted
};

}  // namespace cr
