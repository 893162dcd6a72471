#pragma once
// A frames-per-second label. While its object is active it counts frames and real seconds; every
// `pollingTime` seconds the label shows the frame rate of that span, rounded to the nearest whole
// number (halves to even), followed by " FPS". The leftover time carries into the next span.
// Showing or hiding the counter is its object's active state (the settings switch it).
//
// Scene fields of "FpsCounter": "label" (a Text; none: the Text on its own object), "pollingTime".
#include "platform/core/Component.h"

namespace cr {

class Text;

class FpsCounter : public Component {
 public:
  Text* label = nullptr;
  float pollingTime = 1;  // seconds per measurement

  void awake() override;
  void update() override;
  // One frame of `seconds` real time (the update step, exposed for tests).
  void count(float seconds);
  float shownRate() const { return _shown; }

 private:
  float _time = 0;
  float _frames = 0;
  float _shown = 0;
};

}  // namespace cr
