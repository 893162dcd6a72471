// Keyboard driving: a key tapped so quickly that it went down and up between two frames still
// drives for that frame, as if it had been held through it.
#include <gtest/gtest.h>

#include "support/LevelRun.h"
#include "vehicle/CarController.h"
#include "vehicle/SteeringWheel.h"

using namespace cr;
using cr::testutil::LevelRun;

namespace {

struct Outcome {
  float wheel = 0;
  Vec3 position;
};

// `quick`: down and up arrive together before one frame; otherwise down before a frame, up
// before the next. Then the car runs a while so a pedal press shows in where it went.
Outcome drive(const char* key, bool quick) {
  LevelRun r;
  r.frames(30);  // past the start, the pedals and the wheel shown
  Input& in = r.world().input();
  in.push({InputEvent::Kind::KeyDown, 0, {}, key, 0});
  if (quick) in.push({InputEvent::Kind::KeyUp, 0, {}, key, 0});
  r.frames(1);
  if (!quick) in.push({InputEvent::Kind::KeyUp, 0, {}, key, 0});
  Outcome o;
  auto* car = r.player().getComponentInChildren<CarController>();
  auto* wheel = car && car->SteeringWheel ? car->SteeringWheel->getComponent<SteeringWheel>() : nullptr;
  EXPECT_TRUE(wheel);
  if (wheel) o.wheel = wheel->angle();
  r.frames(30);
  o.position = r.player().getComponentInChildren<CarController>()->gameObject().transform().position();
  return o;
}

}  // namespace

TEST(DesktopDrivingInput, AKeyTappedBetweenTwoFramesDrivesAsIfHeldForOne) {
  const Outcome still = drive("q", true);  // a key that drives nothing
  for (const char* key : {"right", "a", "up", "w"}) {
    const Outcome tapped = drive(key, true);
    const Outcome held = drive(key, false);
    EXPECT_EQ(tapped.wheel, held.wheel) << key;
    EXPECT_EQ(tapped.position.x, held.position.x) << key;
    EXPECT_EQ(tapped.position.z, held.position.z) << key;
    const bool steers = std::string(key) == "right" || std::string(key) == "a";
    if (steers) EXPECT_NE(tapped.wheel, still.wheel) << key;
    else EXPECT_NE(tapped.position.z, still.position.z) << key;
  }
}
