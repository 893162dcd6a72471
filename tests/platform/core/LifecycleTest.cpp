// The order in which the world calls components, proven with components that record their calls.
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "support/SceneWorld.h"

using namespace cr;

namespace {
// Drives a World step by step and compares the calls its components receive with an expected list.
// Recorder appends "label:call" to g_calls, and take() hands that list over and empties it, so a
// check sees what happened since the last one. The list outlives a single test, which is why the
// tests that read it clear it first. Later tests use counters, look-ups and transforms instead of
// the list.
std::vector<std::string> g_calls;

// The default label lets it be made without arguments. When it comes from a scene, label is filled
// before awake, or the first entry would read "?:awake".
struct Recorder : Component {
  std::string label;
  explicit Recorder(std::string l = "?") : label(std::move(l)) {}
  void rec(const char* what) { g_calls.push_back(label + ":" + what); }
  void awake() override { rec("awake"); }
  void onEnable() override { rec("enable"); }
  void start() override { rec("start"); }
  void fixedUpdate() override { rec("fixed"); }
  void update() override { rec("update"); }
  void lateUpdate() override { rec("late"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
};

// Finds its partner by name when it awakes, as components of one scene do.
struct Finder : Component {
  std::string target;
  GameObject* found = nullptr;
  // Keeps the result of the look-up made during awake, so a test can tell later whether the
  // partner existed at that moment.
  void awake() override { found = world().find(target); }
};

// Copies before clearing. Called without using the result, it throws away the calls made during
// set-up.
std::vector<std::string> take() {
  auto v = g_calls;
  g_calls.clear();
  return v;
}
using V = std::vector<std::string>;
}  // namespace

TEST(Lifecycle, OrderOfTheFirstFrameAndDestruction) {
  g_calls.clear();
  World w;
  GameObject* a = w.createObject("A");
  a->addComponent<Recorder>("a");
  // Both calls happen inside addComponent, because the object is already active. Start waits for
  // the next step.
  EXPECT_EQ(take(), (V{"a:awake", "a:enable"}));
  // With the fixed step as long as the frame, one fixedUpdate falls into each step of this test.
  w.time().fixedDeltaTime = 1.f / 60.f;
  w.step(1.f / 60.f);
  EXPECT_EQ(take(), (V{"a:start", "a:fixed", "a:update", "a:late"}));
  w.destroy(a);
  EXPECT_EQ(take(), V{});  // deferred to the end of the frame
  EXPECT_TRUE(a->destroyed());
  w.step(1.f / 60.f);
  EXPECT_EQ(take(), (V{"a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
  EXPECT_FALSE(w.alive(a));
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivationAndHidingDisables) {
  g_calls.clear();
  World w;
  w.time().fixedDeltaTime = 1;  // no physics step in these frames
  GameObject* a = w.createObject("A");
  // Hidden before the component is added, so addComponent holds back awake and enable.
  a->setActive(false);
  a->addComponent<Recorder>("a");
  w.step(0.016f);
  EXPECT_EQ(take(), V{});
  a->setActive(true);
  EXPECT_EQ(take(), (V{"a:awake", "a:enable"}));
  a->setActive(false);
  a->setActive(true);
  EXPECT_EQ(take(), (V{"a:disable", "a:enable"}));  // awake and start only once
  // Start was still owed after two enables; it comes once, at the head of the first frame in which
  // the component is active.
  w.step(0.016f);
  EXPECT_EQ(take(), (V{"a:start", "a:update", "a:late"}));
}

TEST(Lifecycle, ComponentEnabledOnItsOwnAndHiddenParent) {
  g_calls.clear();
  World w;
  w.time().fixedDeltaTime = 1;
  GameObject* p = w.createObject("P");
  GameObject* c = w.createObject("C", p);
  auto* r = c->addComponent<Recorder>("c");
  take();
  // Disabled before its first frame, so start has not run yet. It is put off, not lost: it comes
  // in the first step after enabling.
  r->setEnabled(false);
  EXPECT_EQ(take(), V{"c:disable"});
  w.step(0.016f);
  EXPECT_EQ(take(), V{});  // no start, no update while disabled
  r->setEnabled(true);
  w.step(0.016f);
  EXPECT_EQ(take(), (V{"c:enable", "c:start", "c:update", "c:late"}));
  // Nothing is called on C itself, yet its component is disabled, since activity depends on the
  // parents too.
  p->setActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(take(), V{"c:disable"});
  EXPECT_EQ(w.find("C"), nullptr);  // look-up by name sees active objects only
  // The enable caused here stays in g_calls after the test ends.
  p->setActive(true);
  EXPECT_EQ(w.find("C"), c);
}

TEST(Lifecycle, SceneAwakesEverythingBeforeAnyStartAndLookupsWorkInAwake) {
  g_calls.clear();
  test::SceneWorld sw;
  // The scene text below names these types, so they must be registered before it is loaded. The
  // registry is global and outlasts this test.
  ComponentRegistry::global().add<Recorder>("TestRecorder").field("label", &Recorder::label);
  ComponentRegistry::global().add<Finder>("TestFinder").field("target", &Finder::target);
  sw.scene("S", R"({"objects": [
      {"name": "First", "components": [{"type": "TestRecorder", "label": "1"},
                                        {"type": "TestFinder", "target": "Second"}]},
      {"name": "Second", "components": [{"type": "TestRecorder", "label": "2"}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("S"));
  // Awake and enable run as a pair, object by object in file order. No start has run, even after
  // the load has returned.
  EXPECT_EQ(take(), (V{"1:awake", "1:enable", "2:awake", "2:enable"}));
  // First awakes before Second and still finds it, so the scene's objects all exist before the
  // first awake.
  EXPECT_NE(sw.world.find("First")->getComponent<Finder>()->found, nullptr);
  sw.frames(1);
  EXPECT_EQ(take(), (V{"1:start", "2:start", "1:update", "2:update", "1:late", "2:late"}));
}

TEST(Lifecycle, ObjectsCreatedAndDestroyedDuringDispatchDoNotBreakIt) {
  g_calls.clear();
  // Changes the world from inside update, while the world is going through its components.
  struct Spawner : Component {
    void update() override {
      GameObject* o = world().createObject("spawned");
      o->addComponent<Recorder>("new");
      // Finds the victim in the first frame; later look-ups give null and nothing more is
      // destroyed.
      if (GameObject* victim = world().find("Victim")) world().destroy(victim);
    }
  };
  World w;
  w.time().fixedDeltaTime = 1;
  // Created ahead of Victim, so its update runs first: "new:awake" comes before "v:update" in the
  // expected list.
  w.createObject("S")->addComponent<Spawner>();
  w.createObject("Victim")->addComponent<Recorder>("v");
  take();
  w.step(0.016f);
  // The victim still gets this frame's calls (destruction is deferred); the new object waits.
  EXPECT_EQ(take(), (V{"v:start", "new:awake", "new:enable", "v:update", "v:late", "v:disable", "v:destroy"}));
  w.step(0.016f);
  V second = take();
  EXPECT_EQ(second[0], "new:start");  // then this frame's spawn awakes
  // Two objects labelled "new" exist by now, but the one spawned in this frame gets its start in
  // the next.
  EXPECT_EQ(std::count(second.begin(), second.end(), "new:start"), 1);
}

TEST(Lifecycle, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  struct Counter : Component {
    int fixed = 0, frames = 0;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++frames; }
  };
  World w;
  auto* c = w.createObject("C")->addComponent<Counter>();
  // Longer than a frame (0.02 against about 0.0167 s), so some frames have no fixed step and the
  // remainder must carry over: 1 s / 0.02 s = 50 steps in 60 frames.
  w.time().fixedDeltaTime = 0.02f;
  for (int i = 0; i < 60; ++i) w.step(1.f / 60.f);
  EXPECT_EQ(c->fixed, 50);  // one second of game time
  w.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) w.step(1.f / 60.f);
  EXPECT_EQ(c->fixed, 50);
  EXPECT_EQ(c->frames, 120);  // frames go on, game time does not
  EXPECT_NEAR(w.time().time, 1.0, 1e-4);
  EXPECT_NEAR(w.time().unscaledTime, 2.0, 1e-4);
  w.time().timeScale = 0.5f;
  // 60 frames at half scale are 0.5 s of game time, which adds 25 fixed steps to the 50.
  for (int i = 0; i < 60; ++i) w.step(1.f / 60.f);
  EXPECT_EQ(c->fixed, 75);
}

TEST(Lifecycle, LookupsOfComponentsInHierarchy) {
  World w;
  GameObject* root = w.createObject("root");
  GameObject* a = w.createObject("a", root);
  GameObject* b = w.createObject("b", root);
  GameObject* a1 = w.createObject("a1", a);
  auto* ra1 = a1->addComponent<Recorder>("a1");
  auto* rb = b->addComponent<Recorder>("b");
  // a1 lies deeper than b but is found first, because the whole branch under a is searched before
  // b.
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), ra1);  // depth first in hierarchy order
  // Hides a1 along with its parent, so the plain look-up moves on to b while the one passing true
  // still sees a1.
  a->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(true), ra1);
  EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 2u);
  // The search upward begins at the object itself.
  EXPECT_EQ(a1->getComponentInParent<Recorder>(), ra1);
  EXPECT_EQ(w.findObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(w.findObjectsOfType<Recorder>(true).size(), 2u);
  b->setTag("Player");
  EXPECT_EQ(w.findWithTag("Player"), b);
  // Look-up by name follows renames and prefers the earliest created of equal names.
  GameObject* twin = w.createObject("b");
  EXPECT_EQ(w.find("b"), b);
  b->setName("renamed");
  EXPECT_EQ(w.find("b"), twin);
  EXPECT_EQ(w.find("renamed"), b);
  w.destroy(twin);
  // Destruction takes effect at the end of a frame, so a step is needed before the name is free.
  w.step(0.01f);
  EXPECT_EQ(w.find("b"), nullptr);
}

TEST(Lifecycle, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  World w;
  GameObject* p = w.createObject("p");
  p->transform().setPosition({10, 0, 0});
  p->transform().setLocalEulerAngles({0, 90, 0});
  GameObject* c = w.createObject("c");
  c->transform().setPosition({0, 0, 1});
  // Keeps the world position (0,0,1) by working out a new local one: with the parent at x = 10 and
  // turned 90 degrees, that is (-1,0,-10).
  c->setParent(p, true);
  Vec3 wp = c->transform().position();
  EXPECT_NEAR(wp.x, 0, 1e-5);
  EXPECT_NEAR(wp.z, 1, 1e-5);
  GameObject* d = w.createObject("d");
  d->transform().setPosition({0, 0, 1});
  // Keeps the local numbers, so the object moves in the world: local +Z points along the parent's
  // +X, giving 10 + 1 = 11.
  d->setParent(p, false);
  Vec3 dp = d->transform().position();  // local (0,0,1) under a parent turned 90 degrees
  EXPECT_NEAR(dp.x, 11, 1e-5);
  EXPECT_NEAR(dp.z, 0, 1e-5);
}

TEST(Lifecycle, EulerAnglesRoundTrip) {
  struct Case {
    Vec3 e;
  };
  for (Case k : {Case{{0, 0, 0}}, Case{{10, 20, 30}}, Case{{-20, 190, 5}}, Case{{80, 45, -60}}, Case{{0, 359, 0}}}) {
    Quat q = Quat::euler(k.e);
    Quat back = Quat::euler(q.eulerAngles());
    // Compares where both rotations send the three axes, not the angles: one rotation can be
    // written in several ways, such as yaw 190 and yaw -170.
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
      EXPECT_LT(distance(q * v, back * v), 1e-4f) << k.e.x << "," << k.e.y << "," << k.e.z;
  }
  // Yaw 90 turns forward (+Z) toward +X.
  Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
}
