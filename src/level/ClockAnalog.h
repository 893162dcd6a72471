#pragma once
// A decorative wall clock in the scenery that shows the device's time. Whenever the UTC seconds
// change it turns the three hands about their own vertical (local Y) axis over 1 s: seconds and
// minutes 6 degrees a unit, the hour hand 30 degrees an hour on the local 12-hour clock plus the
// minutes' share. The hands' models and their zero orientation belong to the scene.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Culture;

class ClockAnalog : public Component {
 public:
  GameObject* _secondHand = nullptr;  // scene values
  GameObject* _minuteHand = nullptr;
  GameObject* _hourHand = nullptr;
  std::string oldSeconds;  // two-digit UTC seconds of the last update

  void update() override;
  void onDisable() override;

  // Target angles in degrees for UTC seconds s, UTC minutes m and the local hour h (1..12).
  static float secondAngle(int s) { return float(s) * 6.f; }
  static float minuteAngle(int m) { return float(m) * 6.f; }
  static float hourAngle(int m, int h) { return (float(m) / 60.f + float(h)) * 360.f / 12.f; }

 private:
  void turnHands(int s, int m, int h);

  // The seconds text last formatted, for that second in that culture: formatted again only when
  // either changes (the clock is asked every frame, the text changes once a second).
  const Culture* _secondsCulture = nullptr;
  int _secondsValue = -1;
  std::string _secondsText;
};

}  // namespace cr
