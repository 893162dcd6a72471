#pragma once
// The settings' frame-rate counter. Before its first frame it shows its display exactly when
// "FPSCounter" is 1; while the display is shown it counts frames and real seconds, and every
// `_pollingTime` seconds the label shows frames / seconds rounded to the nearest whole number
// (halves to even) followed by " FPS"; the time past the polling span carries into the next one.
// Real time, so a paused game (time scale 0) still shows how fast it draws.
#include "platform/core/Component.h"

namespace cr {

class Text;

class FPsCounter : public Component {
 public:
  Text* _fpsText = nullptr;                    // scene value
  GameObject* _fpsCounterDisplayUI = nullptr;  // scene value: the object that shows the counter
  float _pollingTime = 1;                      // seconds per measurement

  void start() override { Apply(); }
  void update() override;
  // Shows the display exactly when "FPSCounter" is 1 (the settings panel calls it after a change).
  void Apply();
  // One frame of `seconds` (the update step, exposed for tests).
  void count(float seconds);

 private:
  float _time = 0;         // seconds accumulated
  float _framesCount = 0;  // frames counted
};

}  // namespace cr
