// The stuck hint in a real level: the accelerator held against a wall for 3 s shows how to back
// out with the control in use; it goes once the car moves.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiGraphics.h"
#include "support/LevelRun.h"
#include "vehicle/CarController.h"
#include "vehicle/StuckHint.h"

using namespace cr;
using testutil::LevelRun;

namespace {

struct StuckRun : LevelRun {
  StuckRun() : LevelRun("LevelEasy2") {}
  StuckHint& hint() { return *world().findObjectOfType<StuckHint>(); }
  GameObject* plate() { return object("StuckHint"); }
  CarController& car() { return *world().findObjectOfType<CarController>(); }
  // Holds the car against an invisible wall: every frame its body is put back where it stood.
  void heldFor(float seconds) {
    Rigidbody* body = car().rb;
    const Vec3 at = body->transform().position();
    for (int i = 0; i < int(seconds * 60); ++i) {
      frames(1);
      body->transform().setPosition(at);
      body->setVelocity({});
    }
  }
};

}  // namespace

TEST(StuckHint, ShowsAfterThreeSecondsForTheDeviceAndGoesWhenTheCarMoves) {
  StuckRun r;
  ASSERT_FALSE(r.plate());
  r.world().input().push({InputEvent::Kind::KeyDown, 0, {}, "up", 0});
  r.heldFor(2.7f);
  EXPECT_FALSE(r.plate()) << "not before 3 s";
  r.heldFor(0.5f);
  ASSERT_TRUE(r.plate());
  auto* text = r.plate()->findByPath("StuckHintText")->getComponent<Text>();
  EXPECT_EQ(text->text, r.hint()._keyboardReverseText);
  // Off the accelerator and standing: the hint stays to be read.
  r.world().input().push({InputEvent::Kind::KeyUp, 0, {}, "up", 0});
  r.heldFor(1.f);
  EXPECT_TRUE(r.plate());
  // The car backs out.
  r.car().rb->setVelocity({0, 0, -1.5f});
  r.frames(1);
  EXPECT_FALSE(r.plate()) << "gone once the car moves";
}

TEST(StuckHint, NamesTheControlInUseAndTheWayOut) {
  struct Case {
    InputEvent press;
    bool reverse;
    std::string StuckHint::*text;
  };
  const Case cases[] = {
      {{InputEvent::Kind::TouchDown, 0, {5, 5}, {}, 0}, false, &StuckHint::_touchReverseText},
      {{InputEvent::Kind::GamepadButton, 0, {}, "x", 1}, false, &StuckHint::_gamepadReverseText},
      {{InputEvent::Kind::KeyDown, 0, {}, "q", 0}, true, &StuckHint::_keyboardForwardText},
  };
  for (const Case& c : cases) {
    StuckRun r;
    r.world().input().push(c.press);
    r.frames(1);
    r.car().AccelerationInput(0);
    r.car()._drivingForward = !c.reverse;
    r.car().AccelerationInput(1);
    r.heldFor(3.2f);
    ASSERT_TRUE(r.plate());
    EXPECT_EQ(r.plate()->findByPath("StuckHintText")->getComponent<Text>()->text, r.hint().*c.text);
  }
}

// Held still with the accelerator off (waiting, braking) is not stuck.
TEST(StuckHint, StandingWithoutTheAcceleratorShowsNothing) {
  StuckRun r;
  r.heldFor(5.f);
  EXPECT_FALSE(r.plate());
}
