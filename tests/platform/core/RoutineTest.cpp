// Timed routines: the waits, and when a routine ends.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/core/World.h"

using namespace cr;

namespace {
// Runs coroutines on a component and follows them through the marks they leave. startRoutine runs
// the body up to its first co_await, and World::step resumes it once the wait is over, so a test
// counts marks between steps. Hiding or destroying the object, or stopping the routine, ends it at
// its current wait. The tween tests also move time by World::step, with Tweens added to the world
// as a system.
struct Runner : Component {
  std::vector<std::string> marks;
  Routine waits() {
    marks.push_back("begin");
    co_await WaitSeconds{0.5};
    // Rounds to hundredths of a second, so a sum of frame times slightly off 0.5 still gives
    // "scaled 50".
    marks.push_back("scaled " + std::to_string(int(world().time().time * 100 + 0.5)));
    co_await WaitRealSeconds{0.25};
    marks.push_back("real");
    co_await NextFrame{};
    marks.push_back("frame " + std::to_string(world().time().frameCount));
    co_await EndOfFrame{};
    marks.push_back("end");
  }
  // Has no end of its own, so it disappears only when something outside ends it.
  Routine forever() {
    for (;;) {
      marks.push_back("tick");
      co_await NextFrame{};
    }
  }
  // Takes a pointer because the id is known only once startRoutine has returned, and by then the
  // first part has already run. It must not read *self before its first wait, and the id must
  // outlive the routine.
  Routine stopsItself(RoutineId* self) {
    marks.push_back("a");
    co_await NextFrame{};
    stopRoutine(*self);
    marks.push_back("b");  // the current step finishes; the routine is not resumed again
    co_await NextFrame{};
    marks.push_back("never");
  }
};
}  // namespace

TEST(Routines, WaitsInScaledRealAndFrameTime) {
  World w;
  auto* r = w.createObject("R")->addComponent<Runner>();
  r->startRoutine(r->waits());
  EXPECT_EQ(r->marks, std::vector<std::string>{"begin"});  // runs at once to its first wait
  // 29 frames are about 0.483 s, just short of the 0.5 s wait; the 30th completes it.
  for (int i = 0; i < 29; ++i) w.step(1.f / 60.f);
  EXPECT_EQ(r->marks.size(), 1u);
  w.step(1.f / 60.f);
  ASSERT_EQ(r->marks.size(), 2u);
  EXPECT_EQ(r->marks[1], "scaled 50");
  w.time().timeScale = 0;  // real seconds go on at time scale 0
  // 15 frames of 1/60 s make the 0.25 real seconds.
  for (int i = 0; i < 15; ++i) w.step(1.f / 60.f);
  ASSERT_EQ(r->marks.size(), 3u);
  int64_t f = w.time().frameCount;
  w.step(1.f / 60.f);
  ASSERT_EQ(r->marks.size(), 5u);
  EXPECT_EQ(r->marks[3], "frame " + std::to_string(f + 1));
  EXPECT_EQ(r->marks[4], "end");  // the same frame's end
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, ScaledWaitNeverEndsAtTimeScaleZero) {
  World w;
  auto* r = w.createObject("R")->addComponent<Runner>();
  w.time().timeScale = 0;
  r->startRoutine(r->waits());
  // 5 s of real time pass, ten times the wait, but game time stands still.
  for (int i = 0; i < 300; ++i) w.step(1.f / 60.f);
  EXPECT_EQ(r->marks.size(), 1u);
}

TEST(Routines, EndWhenTheObjectIsHiddenOrDestroyed) {
  World w;
  GameObject* o = w.createObject("R");
  auto* r = o->addComponent<Runner>();
  r->startRoutine(r->forever());
  w.step(0.016f);
  // One tick from startRoutine itself and one from the step.
  EXPECT_EQ(r->marks.size(), 2u);
  o->setActive(false);
  o->setActive(true);  // showing it again does not bring the routine back
  w.step(0.016f);
  EXPECT_EQ(r->marks.size(), 2u);
  r->startRoutine(r->forever());
  w.destroy(o);
  w.step(0.016f);
  // Covers both routines: the one ended by hiding and the one ended by destruction.
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, ComponentStopsItsOwnAndAllOfThem) {
  World w;
  auto* r = w.createObject("R")->addComponent<Runner>();
  RoutineId id = 0;
  id = r->startRoutine(r->stopsItself(&id));
  // The first step records "b"; the second would record "never" if the stop had failed.
  for (int i = 0; i < 3; ++i) w.step(0.016f);
  EXPECT_EQ(r->marks, (std::vector<std::string>{"a", "b"}));
  r->startRoutine(r->forever());
  r->startRoutine(r->forever());
  r->stopAllRoutines();
  w.step(0.016f);
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
  World w;
  GameObject* o = w.createObject("R");
  auto* r = o->addComponent<Runner>();
  o->setActive(false);
  LogCapture log;
  // Id 0 means that no routine was started.
  EXPECT_EQ(r->startRoutine(r->forever()), 0u);
  EXPECT_TRUE(log.contains("inactive"));
}

TEST(Routines, DestroyAfterSecondsOfGameTime) {
  World w;
  GameObject* o = w.createObject("Confetti");
  w.destroy(o, 1.0f);
  for (int i = 0; i < 59; ++i) w.step(1.f / 60.f);
  EXPECT_TRUE(w.alive(o));
  w.step(1.f / 60.f);
  // The 60 summed frame times may fall a hair short of 1 s, so one more frame is allowed.
  w.step(1.f / 60.f);
  EXPECT_FALSE(w.alive(o));
}

TEST(Tweens, RotateLocalWithEasingEndsExactlyAtTheTarget) {
  World w;
  Tweens tweens;
  w.addSystem(&tweens);
  GameObject* wheel = w.createObject("Wheel");
  bool done = false;
  // The target is 765 degrees, two full turns and 45 more, so the final angle reads 45.
  tweens.rotateLocal(*wheel, {0, 0, 720 + 45}, 2.f, easeByName("easeOutQuint"), [&] { done = true; });
  for (int i = 0; i < 60; ++i) w.step(1.f / 60.f);
  // easeOutQuint is past 96% of the way at half time
  EXPECT_FALSE(done);
  // Frame 121 of a 2 s tween that needs 120, which leaves room for rounding.
  for (int i = 0; i < 61; ++i) w.step(1.f / 60.f);
  EXPECT_TRUE(done);
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 45, 1e-3);
  // tweens is declared after w and so destroyed before it; without this the world would keep a
  // dangling pointer.
  w.removeSystem(&tweens);
}

TEST(Tweens, EasingCurves) {
  struct Case {
    const char* name;
    float t, want;
  };
  // easeOutQuint at 0.5 is 1 - 0.5^5 = 0.96875. An unknown name gives the linear curve, so 0.3
  // stays 0.3.
  for (Case c : {Case{"easeOutQuint", 0.5f, 0.96875f}, Case{"easeOutQuint", 1, 1}, Case{"linear", 0.25f, 0.25f},
                 Case{"easeOutElastic", 0, 0}, Case{"easeOutElastic", 1, 1}, Case{"unknown", 0.3f, 0.3f}})
    EXPECT_NEAR(applyEase(easeByName(c.name), c.t), c.want, 1e-4) << c.name << " at " << c.t;
  EXPECT_GT(applyEase(Ease::OutElastic, 0.1f), 1.f);  // elastic overshoots early
}
