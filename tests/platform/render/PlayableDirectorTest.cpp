// The intro timeline and its director: keyed poses reached at their times, the main camera driven
// by a bound pose track and handed back to its orbit cameras, activation clips, the end event
// once at the timeline's end, and stopping (by code or by hiding) without it.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PlayableDirector.h"
#include "support/SceneWorld.h"

namespace cr {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A camera rig with one orbit camera, a title, and a director whose track 0 shows the title for
// the first half second and whose track 1 flies the main camera through three keys in 2 s.
constexpr const char* kScene = R"({"objects": [
  {"name": "Target", "id": "target", "position": [0, 0, 20]},
  {"name": "Main Camera", "id": "main", "components": [{"type": "CameraRig", "blendTime": 0.5}]},
  {"name": "Cam", "components": [{"type": "OrbitCamera", "priority": 10, "follow": "target", "lookAt": "target"}]},
  {"name": "Title", "id": "title", "active": false},
  {"name": "Director", "id": "director", "components": [{"type": "PlayableDirector", "playOnAwake": true,
    "bindings": ["title", "main"],
    "timeline": {"tracks": [
      {"kind": "Activation", "name": "Title", "clips": [{"start": 0, "end": 0.5}]},
      {"kind": "Pose", "name": "Flight", "keys": [
        {"time": 2, "position": [10, 5, 10], "rotation": [60, 90, 0], "fieldOfView": 30},
        {"time": 0, "position": [0, 5, 0], "rotation": [90, 0, 0], "fieldOfView": 50},
        {"time": 1, "position": [10, 5, 0], "rotation": [60, 0, 0], "fieldOfView": 40}]}]}}]}]})";

struct PlayableDirectorTest : ::testing::Test {
  test::SceneWorld sw;
  World& world = sw.world;
  PlayableDirector* director = nullptr;
  CameraRig* rig = nullptr;
  int finishedCalls = 0;

  void SetUp() override {
    sw.scene("Intro", kScene);
    ASSERT_TRUE(world.loadSceneNow("Intro"));
    director = world.find("Director")->getComponent<PlayableDirector>();
    rig = world.find("Main Camera")->getComponent<CameraRig>();
    director->finished.addListener([this](const EventArg&) { ++finishedCalls; });
  }
  // Quarter-second frames: the director's clock lands exactly on the keys.
  void quarters(int n) { sw.frames(n, 0.25f); }
  Vec3 mainPos() { return rig->transform().position(); }
};

TEST_F(PlayableDirectorTest, TheMainCameraPassesEveryKeyAtItsTime) {
  EXPECT_FLOAT_EQ(director->duration(), 2.f);
  struct Case {
    int frames;  // quarter seconds since the start
    Vec3 position;
    float fov;
  };
  const Case cases[] = {{4, {10, 5, 0}, 40}, {8, {10, 5, 10}, 30}};
  int done = 0;
  for (const Case& c : cases) {
    quarters(c.frames - done);
    done = c.frames;
    expectNear(mainPos(), c.position, 1e-4f, "key position");
    EXPECT_NEAR(rig->fieldOfView, c.fov, 1e-4f);
  }
  const Vec3 forward = rig->transform().rotation() * Vec3::forward();
  expectNear(forward, Quat::euler({60, 90, 0}) * Vec3::forward(), 1e-4f, "key rotation");
}

TEST_F(PlayableDirectorTest, BetweenKeysTheFlightIsSmoothAndStillAtTheEnds) {
  quarters(1);
  const float firstQuarter = mainPos().x;
  quarters(1);  // t = 0.5, half way to the second key
  const Vec3 half = mainPos();
  EXPECT_GT(firstQuarter, 0.f);
  EXPECT_LT(half.x, 10.f);
  EXPECT_NEAR(half.y, 5.f, 1e-4f);
  // From the first key the camera eases out: the first quarter covers less than the second.
  EXPECT_LT(firstQuarter, half.x - firstQuarter);
}

TEST_F(PlayableDirectorTest, AtTheEndItStopsCallsFinishedOnceAndTheRigBlendsBack) {
  quarters(1);
  EXPECT_TRUE(world.find("Title")) << "the title's clip covers the start";
  EXPECT_TRUE(rig->directed());
  quarters(2);
  EXPECT_FALSE(world.find("Title")) << "past its clip the title is hidden";
  quarters(4);  // t = 1.75
  EXPECT_TRUE(director->playing());
  EXPECT_EQ(finishedCalls, 0);
  quarters(1);  // t = 2: the end
  EXPECT_FALSE(director->playing());
  EXPECT_EQ(finishedCalls, 1);
  expectNear(mainPos(), {10, 5, 10}, 1e-4f, "the end frame shows the last key");
  quarters(1);
  EXPECT_FALSE(rig->directed());
  EXPECT_TRUE(rig->blending()) << "from the last key back to the orbit camera";
  quarters(4);
  EXPECT_EQ(rig->liveCamera(), world.find("Cam")->getComponent<OrbitCamera>());
  expectNear(mainPos(), world.find("Cam")->transform().position(), 1e-4f);
  EXPECT_EQ(finishedCalls, 1) << "once";
}

TEST_F(PlayableDirectorTest, HidingOrStoppingEndsThePlayWithoutTheEndEvent) {
  quarters(1);
  GameObject& holder = director->gameObject();
  holder.setActive(false);  // what the intro skip does to the intro camera
  EXPECT_FALSE(director->playing());
  EXPECT_FALSE(world.find("Title")) << "the title goes with the shot";
  quarters(12);
  EXPECT_EQ(finishedCalls, 0);
  EXPECT_FALSE(rig->directed());

  holder.setActive(true);
  director->Play();
  quarters(2);
  director->Stop();
  EXPECT_FLOAT_EQ(director->time(), 0.f);
  quarters(12);
  EXPECT_EQ(finishedCalls, 0);
}

TEST_F(PlayableDirectorTest, GameTimeHoldsTheShotUnlessItRunsOnRealTime) {
  quarters(2);
  world.time().timeScale = 0;
  const Vec3 held = mainPos();
  quarters(4);
  EXPECT_FLOAT_EQ(director->time(), 0.5f);
  EXPECT_TRUE(rig->directed()) << "a paused game keeps the shot on screen";
  expectNear(mainPos(), held, 1e-5f);
  director->unscaledTime = true;
  quarters(2);
  EXPECT_FLOAT_EQ(director->time(), 1.f);
}

TEST(PlayableDirectorLoad, AnUnknownTrackKindFailsTheLoad) {
  test::SceneWorld sw;
  sw.scene("Bad", R"({"objects": [{"name": "Director", "components": [{"type": "PlayableDirector",
    "timeline": {"tracks": [{"kind": "Spline"}]}}]}]})");
  LogCapture logs;
  EXPECT_FALSE(sw.world.loadSceneNow("Bad"));
  EXPECT_TRUE(logs.contains("expected \"Pose\" or \"Activation\""))
      << (logs.lines().empty() ? "" : logs.lines().back());
}

}  // namespace
}  // namespace cr
