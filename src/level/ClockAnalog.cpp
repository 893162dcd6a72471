#include "level/ClockAnalog.h"

#include "level/DeviceCulture.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"

namespace cr {

namespace {
// The wall clock read once a frame for all the analog clocks of a world (a room hangs several):
// the hands show whole seconds, and reading the clock is most of a clock's frame.
struct FrameTime {
  const World* world = nullptr;
  const Clock* clock = nullptr;
  int64_t frame = -1;
  DateTime utc;
};
FrameTime& frameTime() {
  static FrameTime shared;
  return shared;
}
DateTime utcThisFrame(const World& w, const Clock& clock) {
  FrameTime& t = frameTime();
  if (t.world != &w || t.clock != &clock || t.frame != w.time().frameCount)
    t = {&w, &clock, w.time().frameCount, clock.nowUtc()};
  return t.utc;
}
}  // namespace

void ClockAnalog::onDisable() {
  // A world or clock made later at the same address must not see this one's time.
  frameTime() = {};
}

void ClockAnalog::update() {
  const Clock* clock = world().services().clock;
  if (!clock) return;
  const Culture& c = cultureOf(world());
  const DateTime utc = utcThisFrame(world(), *clock);
  if (_secondsCulture != &c || _secondsValue != utc.second) {
    _secondsText = c.formatDateTime(utc, "ss");
    _secondsCulture = &c;
    _secondsValue = utc.second;
  }
  const std::string& seconds = _secondsText;
  if (seconds != oldSeconds) {
    const int hour24 = clock->nowLocal().hour;
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    turnHands(utc.second, utc.minute, hour12);
  }
  oldSeconds = seconds;
}

void ClockAnalog::turnHands(int s, int m, int h) {
  Tweens* tweens = tweensOf(world());
  if (!tweens) return;
  auto turn = [&](GameObject* hand, float degrees, const char* ease) {
    if (!hand || !world().alive(hand)) return;
    // Only y is replaced; x and z keep the hand's present tilt.
    Vec3 e = hand->transform().localEulerAngles();
    e.y = degrees;
    tweens->rotateLocal(*hand, e, 1.f, easeByName(ease));
  };
  turn(_secondHand, secondAngle(s), "easeOutQuint");
  turn(_minuteHand, minuteAngle(m), "easeOutElastic");
  turn(_hourHand, hourAngle(m, h), "easeOutElastic");
}

}  // namespace cr
