/*
 * Apply decides whether the counter is visible, and update feeds count only while it is, so hidden
 * time is not measured. count gathers frames and seconds until a polling span is full, then writes
 * the label and begins the next span.
 */
#include "settings/FPsCounter.h"

#include <cmath>
#include <string>

#include "game/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void FPsCounter::Apply() {
  if (!_fpsCounterDisplayUI) return log::error("FPsCounter: no _fpsCounterDisplayUI set");
  Preferences* prefs = world().services().prefs;
  _fpsCounterDisplayUI->setActive(prefs && prefs->getInt(keys::FPSCounter) == 1);
}

void FPsCounter::update() {
  if (!_fpsCounterDisplayUI || !_fpsCounterDisplayUI->activeInHierarchy()) return;
  count(world().time().unscaledDeltaTime);
}

void FPsCounter::count(float seconds) {
  _time += seconds;
  _framesCount += 1;
  // Past this test _time is at least a positive span, so the division below cannot be by zero.
  if (_pollingTime <= 0 || _time < _pollingTime) return;
  // nearbyint rounds in the default mode: to nearest, halves to even.
  const long rate = long(std::nearbyint(double(_framesCount) / double(_time)));
  if (_fpsText) _fpsText->text = std::to_string(rate) + " FPS";
  _framesCount = 0;
  // With a span of 1, 60 frames in 1.01 s give 59.4, shown as "59 FPS", and 0.01 s stays in _time.
  _time -= _pollingTime;
}

}  // namespace cr
