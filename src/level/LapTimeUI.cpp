/*
 * Shows the lap time by polling other components each frame, with no events between them. The
 * state is picked in a fixed order: checkpoint run first, then finished, then still running.
 * FinishRewardUI later reads EndedLapTime from here, so update must have run after the finish and
 * before that summary is filled.
 */
#include "level/LapTimeUI.h"

#include <cmath>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/DeviceCulture.h"
#include "level/FinishLine.h"
#include "level/TimerManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

// Only null pointers are looked up, so scene values win and repeated calls from start and
// findReferences are harmless.
void LapTimeUI::awake() {
  if (!_timerManager) _timerManager = findComponent<TimerManager>(world(), names::TimerManager);
  if (!_finishLine) _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  _originalColor = Color::fromBytes(247, 255, 0, 255);
}

void LapTimeUI::start() {
  awake();
  // Cached for the whole run: a later change of the store's flag does not alter this label.
  if (_mainLevelManager) _checkpointUsed = _mainLevelManager->CheckpointUsed;
  else log::error("LapTimeUI: no MainLevelManager; the run counts as timed");
}

// A reference still missing is looked up again each frame; the first miss is logged.
bool LapTimeUI::findReferences() {
  awake();
  const bool ok = _currentTime && _timerManager && _finishLine && _mainLevelManager;
  return _missing.check(ok, [this] {
    return std::string("LapTimeUI: missing ") + (!_currentTime    ? "_currentTime"
                                                 : !_timerManager ? "TimerManager"
                                                 : !_finishLine   ? "FinishLine"
                                                                  : "MainLevelManager");
  });
}

void LapTimeUI::update() {
  if (!findReferences()) return;
  if (_checkpointUsed) {
    EndedLapTime = kNoTime;
    _currentTime->text = "NO TIME";
  } else if (_finishLine->IsFinished) {
    // Cut down (not rounded) to whole milliseconds, in single precision.
    EndedLapTime = std::floor(_timerManager->LapTime * 1000.f) / 1000.f;
    // A LapTime of 83.4567 has become 83456 / 1000 = 83.456 by here, never 83.457.
    const std::string& shown = _shown.format(cultureOf(world()), EndedLapTime, "00.000");
    if (_currentTime->text != shown) _currentTime->text = shown;
  } else {
    const std::string& shown = _shown.format(cultureOf(world()), _timerManager->Timer, "00.000");
    if (_currentTime->text != shown) _currentTime->text = shown;
  }
}

void LapTimeUI::TexTColorChangeOnHit() { startRoutine(flash()); }

// Restores the fixed yellow set in awake, not whatever colour the label had before the flash.
Routine LapTimeUI::flash() {
  if (_currentTime) _currentTime->color = Color::fromBytes(255, 75, 0, 255);
  co_await WaitSeconds{2.0};
  if (_currentTime) _currentTime->color = _originalColor;
}

}  // namespace cr
