// The camera rig: which orbit camera the main camera shows, how it blends there, where an orbit
// camera sits for its axis values, and how the replaceable axis provider turns it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/CameraRig.h"
#include "support/SceneWorld.h"

namespace cr {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraRigTest : ::testing::Test {
  test::SceneWorld sw;
  World& world = sw.world;
  GameObject* car = nullptr;
  CameraRig* rig = nullptr;

  void SetUp() override {
    car = world.createObject("Car2");
    car->transform().setPosition({10, 0, 5});
    rig = world.createObject("Main Camera")->addComponent<CameraRig>();
  }
  OrbitCamera* orbit(const char* name, int priority, float y = 0.5f) {
    auto* cam = world.createObject(name)->addComponent<OrbitCamera>();
    cam->priority = priority;
    cam->follow = car;
    cam->lookAt = car;
    cam->yAxisValue = y;
    return cam;
  }
  Vec3 mainPos() { return rig->transform().position(); }
};

TEST_F(CameraRigTest, ShowsTheHighestPriorityEnabledCamera) {
  OrbitCamera* topDown = orbit("TopDownCamera", 11, 1.f);
  OrbitCamera* free = orbit("FreeLookCamera", 10, 0.f);
  sw.frames(1);
  EXPECT_EQ(rig->liveCamera(), topDown);
  EXPECT_FALSE(rig->blending()) << "the first camera is cut to";
  expectNear(mainPos(), topDown->transform().position(), 1e-5f);

  // What the view buttons do: swap 10 and 11.
  topDown->priority = 10;
  free->priority = 11;
  sw.frames(1);
  EXPECT_EQ(rig->liveCamera(), free);

  // Equal priorities: the camera enabled most recently wins.
  free->priority = 10;
  topDown->setEnabled(false);
  topDown->setEnabled(true);
  EXPECT_EQ(rig->chooseCamera(), topDown);

  // A disabled or hidden camera is never chosen, whatever its priority.
  topDown->priority = 50;
  topDown->gameObject().setActive(false);
  EXPECT_EQ(rig->chooseCamera(), free);

  // The intro sequence's override beats every priority while it is enabled.
  rig->overrideCamera = topDown;
  EXPECT_EQ(rig->chooseCamera(), free) << "a hidden override does not count";
  topDown->gameObject().setActive(true);
  topDown->priority = 0;
  EXPECT_EQ(rig->chooseCamera(), topDown);
  rig->overrideCamera = nullptr;

  // No camera at all: the main camera stays where it is.
  world.destroy(&topDown->gameObject());
  world.destroy(&free->gameObject());
  sw.frames(1);
  const Vec3 before = mainPos();
  car->transform().setPosition({-40, 0, 0});
  sw.frames(2);
  EXPECT_EQ(rig->liveCamera(), nullptr);
  EXPECT_EQ(mainPos(), before);
}

TEST_F(CameraRigTest, BlendEasesFromTheOldViewToTheNewWithoutAJump) {
  OrbitCamera* a = orbit("TopDownCamera", 11, 1.f);
  OrbitCamera* b = orbit("FreeLookCamera", 10, 0.f);
  a->fieldOfView = 40;
  b->fieldOfView = 70;
  rig->blendTime = 0.5f;
  sw.frames(2);
  const Vec3 from = mainPos();
  const Vec3 to = b->transform().position();
  const float gap = distance(from, to);
  ASSERT_GT(gap, 1.f);

  a->priority = 9;  // b is now higher
  sw.frames(1);
  EXPECT_TRUE(rig->blending());
  EXPECT_LT(distance(mainPos(), from), 0.01f * gap) << "the first blended frame barely leaves the old view";

  // Smooth the whole way: never more than the ease curve's top speed (1.5x the average) a frame,
  // always getting closer, and done after blendTime of game time (30 frames of 1/60 s).
  Vec3 prev = mainPos();
  float maxStep = 0;
  int frames = 1;
  while (rig->blending() && frames < 100) {
    sw.frames(1);
    ++frames;
    maxStep = std::max(maxStep, distance(mainPos(), prev));
    EXPECT_LE(distance(mainPos(), to), distance(prev, to) + 1e-5f);
    prev = mainPos();
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_LE(maxStep, 1.5f * gap / 30.f * 1.02f);
  expectNear(mainPos(), to, 1e-4f, "the blend reaches the new camera");
  EXPECT_LT(angleBetween(rig->transform().rotation(), b->transform().rotation()), 0.01f);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 70);

  // Interrupting a blend half-way continues from what is on screen, again without a jump.
  a->priority = 12;
  sw.frames(15);
  const Vec3 midway = mainPos();
  a->priority = 9;
  sw.frames(1);
  EXPECT_LT(distance(mainPos(), midway), 0.01f * gap);

  // A blend time of 0 cuts.
  rig->blendTime = 0;
  a->priority = 12;
  sw.frames(1);
  EXPECT_FALSE(rig->blending());
  expectNear(mainPos(), a->transform().position(), 1e-5f);
}

TEST_F(CameraRigTest, BlendFollowsAMovingTargetAndHoldsWhileTheGameIsPaused) {
  OrbitCamera* a = orbit("TopDownCamera", 11, 1.f);
  OrbitCamera* b = orbit("FreeLookCamera", 10, 0.f);
  sw.frames(1);
  a->priority = 9;
  sw.frames(5);
  world.time().timeScale = 0;
  const Vec3 held = mainPos();
  sw.frames(10);
  EXPECT_TRUE(rig->blending());
  EXPECT_EQ(mainPos(), held);
  world.time().timeScale = 1;
  // The car drives off during the blend: the blend ends on the camera, wherever it went.
  for (int i = 0; i < 40; ++i) {
    car->transform().translate({0.1f, 0, 0});
    sw.frames(1);
  }
  EXPECT_FALSE(rig->blending());
  expectNear(mainPos(), b->transform().position(), 1e-5f);
}

TEST_F(CameraRigTest, OrbitPlaceFollowsRingsAxesAndHeading) {
  OrbitCamera* cam = orbit("FreeLookCamera", 10);
  cam->bottomRing = {0.5f, 2.f};
  cam->middleRing = {2.f, 4.f};
  cam->topRing = {6.f, 1.f};
  cam->xAxisInput = cam->yAxisInput = "";
  struct Case {
    float x, y, carYaw;
    Vec3 offset;  // expected camera position relative to the car
  };
  const Case cases[] = {
      {0, 0, 0, {0, 0.5f, -2}},   // behind, on the bottom ring
      {0, 0.5f, 0, {0, 2, -4}},   // middle ring
      {0, 1, 0, {0, 6, -1}},      // top ring
      {90, 0.5f, 0, {-4, 2, 0}},  // 90 degrees: on the car's left
      {180, 1, 0, {0, 6, 1}},     // in front of it
      {0, 0.5f, 90, {-4, 2, 0}},  // the car turned right: still behind it
      {90, 0.5f, 90, {0, 2, 4}},  // ...and the axis adds to its heading
  };
  for (const Case& c : cases) {
    cam->xAxisValue = c.x;
    cam->yAxisValue = c.y;
    car->transform().setEulerAngles({0, c.carYaw, 0});
    sw.frames(1);
    const Vec3 pos = cam->transform().position();
    expectNear(pos - car->transform().position(), c.offset, 1e-4f);
    // Aimed at the car (plus the offset).
    const Vec3 aim = (car->transform().position() - pos).normalized();
    EXPECT_GT(dot(cam->transform().forward(), aim), 0.99999f);
  }
  // The height and radius between rings move smoothly (no kink at the middle ring).
  const float below = cam->ringAt(0.49f).height, at = cam->ringAt(0.5f).height, above = cam->ringAt(0.51f).height;
  EXPECT_NEAR(at - below, above - at, 0.01f);
  // Not following the heading: X 0 is on the world's -Z side whatever the car does.
  cam->followHeading = false;
  cam->xAxisValue = 0;
  cam->yAxisValue = 0.5f;
  sw.frames(1);
  expectNear(cam->transform().position() - car->transform().position(), {0, 2, -4}, 1e-4f);
}

TEST_F(CameraRigTest, StraightDownTopViewKeepsTheCarsHeadingUp) {
  OrbitCamera* cam = orbit("TopDownCamera", 11, 1.f);
  cam->topRing = {8, 0};
  cam->xAxisInput = cam->yAxisInput = "";
  car->transform().setEulerAngles({0, 30, 0});
  sw.frames(1);
  const Transform& t = cam->transform();
  expectNear(t.position(), car->transform().position() + Vec3{0, 8, 0}, 1e-4f);
  expectNear(t.forward(), {0, -1, 0}, 1e-4f);
  expectNear(t.up(), car->transform().forward(), 1e-4f, "the car drives up the screen");
}

TEST_F(CameraRigTest, AxisProviderTurnsOnlyTheShownUnlockedCamera) {
  OrbitCamera* free = orbit("FreeLookCamera", 11, 0.5f);
  OrbitCamera* locked = orbit("TopDownCamera", 10, 1.f);
  locked->xAxisInput = locked->yAxisInput = "";
  free->xAxisSpeed = 0.1f;
  free->yAxisSpeed = 0.002f;
  std::map<std::string, int> asked;
  world.input().setAxisProvider([&](const std::string& axis) {
    ++asked[axis];
    return axis == "Mouse X" ? 50.f : axis == "Mouse Y" ? 25.f : 0.f;
  });
  sw.frames(1);
  EXPECT_FLOAT_EQ(free->xAxisValue, 5.f) << "50 units x 0.1 degrees";
  EXPECT_FLOAT_EQ(free->yAxisValue, 0.55f);
  EXPECT_EQ(locked->xAxisValue, 0.f);
  EXPECT_EQ(locked->yAxisValue, 1.f);
  EXPECT_EQ(asked, (std::map<std::string, int>{{"Mouse X", 1}, {"Mouse Y", 1}}))
      << "the locked camera never asks, so no provider logs an unknown axis";

  // Inverted, per-second input (a stick): the frame's seconds scale it.
  free->xAxisInvert = true;
  free->inputPerSecond = true;
  sw.frames(1);
  EXPECT_NEAR(free->xAxisValue, 5.f - 50 * 0.1f / 60, 1e-4f);
  free->xAxisInvert = false;
  free->inputPerSecond = false;

  // Paused game: no turning.
  world.time().timeScale = 0;
  const float x = free->xAxisValue;
  sw.frames(3);
  EXPECT_EQ(free->xAxisValue, x);
  world.time().timeScale = 1;

  // The other camera shown: the free one ignores swipes.
  free->priority = 1;
  asked.clear();
  sw.frames(2);
  EXPECT_EQ(free->xAxisValue, x);
  EXPECT_TRUE(asked.empty());
  world.input().resetAxisProvider();
}

TEST_F(CameraRigTest, AxesClampAndWrap) {
  OrbitCamera* cam = orbit("FreeLookCamera", 10, 0.5f);
  float yInput = 0;
  world.input().setAxisProvider([&](const std::string& axis) { return axis == "Mouse Y" ? yInput : 0.f; });
  struct Case {
    float startX, startY, yIn;
    float x, y;
  };
  const Case cases[] = {
      {0, 0.9f, 100, 0, 1},   // pushed past the top: stays at 1
      {0, 0.1f, -100, 0, 0},  // past the bottom: 0
      {370, 3, 0, 10, 1},     // values written by code are brought into range too
      {-190, -2, 0, 170, 0}, {180, 0.25f, 0, 180, 0.25f},
      {NAN, NAN, 0, 0, 0},  // a corrupt saved value cannot poison the camera
  };
  for (const Case& c : cases) {
    cam->xAxisValue = c.startX;
    cam->yAxisValue = c.startY;
    yInput = c.yIn;
    sw.frames(1);
    EXPECT_NEAR(cam->xAxisValue, c.x, 1e-4f) << c.startX;
    EXPECT_NEAR(cam->yAxisValue, c.y, 1e-6f) << c.startY;
    EXPECT_TRUE(std::isfinite(cam->transform().position().y));
  }
  world.input().resetAxisProvider();
}

TEST_F(CameraRigTest, DampingLagsBehindAMovedTarget) {
  OrbitCamera* cam = orbit("FreeLookCamera", 10);
  cam->xAxisInput = cam->yAxisInput = "";
  cam->damping = 0.2f;
  sw.frames(1);
  const Vec3 start = cam->transform().position();
  car->transform().translate({1, 0, 0});
  sw.frames(1);
  const float moved = cam->transform().position().x - start.x;
  EXPECT_NEAR(moved, 1 - std::exp(-(1.f / 60) / 0.2f), 1e-4f);
  sw.frames(120);
  EXPECT_NEAR(cam->transform().position().x - start.x, 1, 1e-3f);
}

// Rings and damping written between frames take effect at once, also where the axis values and
// the frame time stay the same.
TEST_F(CameraRigTest, RingsAndDampingWrittenByCodeTakeEffectNextFrame) {
  OrbitCamera* cam = orbit("TopDownCamera", 10, 1.f);
  cam->xAxisInput = cam->yAxisInput = "";
  cam->topRing = {3.f, 1.5f};
  sw.frames(1);
  expectNear(cam->transform().position() - car->transform().position(), {0, 3, -1.5f}, 1e-4f);
  cam->topRing = {5.f, 0.5f};
  sw.frames(1);
  expectNear(cam->transform().position() - car->transform().position(), {0, 5, -0.5f}, 1e-4f);
  EXPECT_NEAR(cam->ringAt(1).height, 5.f, 1e-6f);

  cam->damping = 0.2f;
  sw.frames(2);
  for (float damping : {0.2f, 0.5f}) {
    cam->damping = damping;
    const Vec3 start = cam->transform().position();
    car->transform().translate({1, 0, 0});
    sw.frames(1);
    EXPECT_NEAR(cam->transform().position().x - start.x, 1 - std::exp(-(1.f / 60) / damping), 1e-4f) << damping;
    sw.frames(300);
  }
}

TEST(CameraRigScene, FieldsLoadFromSceneFiles) {
  test::SceneWorld sw;
  sw.scene("Cams", R"({"objects": [
      {"name": "Car2", "id": "car", "position": [1, 0, 2]},
      {"name": "Main Camera", "components": [{"type": "CameraRig", "blendTime": 0.8, "overrideCamera": "intro"}]},
      {"name": "Cameras", "children": [
        {"name": "TopDownCamera", "components": [{"type": "OrbitCamera", "priority": 11, "follow": "car",
            "lookAt": "car", "xAxisInput": "", "yAxisInput": "", "yAxisValue": 1,
            "topRing": {"height": 9, "radius": 0.5}, "lookAtOffset": [0, 0.2, 0], "fieldOfView": 45}]},
        {"name": "Intro", "id": "intro", "active": false, "components": [{"type": "OrbitCamera", "damping": 0.3,
            "xAxisSpeed": 0.5, "yAxisSpeed": 0.01, "xAxisInvert": true, "yAxisInvert": true,
            "inputPerSecond": true, "followHeading": false, "bottomRing": {"height": 1}, "middleRing": {"radius": 7}}]}]}]})");
  ASSERT_TRUE(sw.world.loadSceneNow("Cams"));
  auto* rig = sw.world.find("Main Camera")->getComponent<CameraRig>();
  auto* top = sw.world.find("TopDownCamera")->getComponent<OrbitCamera>();
  ASSERT_TRUE(rig && top);
  EXPECT_FLOAT_EQ(rig->blendTime, 0.8f);
  ASSERT_NE(rig->overrideCamera, nullptr);
  const OrbitCamera& intro = *rig->overrideCamera;
  EXPECT_FLOAT_EQ(intro.damping, 0.3f);
  EXPECT_TRUE(intro.xAxisInvert && intro.yAxisInvert && intro.inputPerSecond && !intro.followHeading);
  EXPECT_FLOAT_EQ(intro.bottomRing.height, 1);
  EXPECT_FLOAT_EQ(intro.bottomRing.radius, 1.3f) << "members left out keep their defaults";
  EXPECT_FLOAT_EQ(intro.middleRing.radius, 7);
  EXPECT_EQ(top->priority, 11);
  EXPECT_EQ(top->follow, sw.world.find("Car2"));
  EXPECT_EQ(top->xAxisInput, "");
  EXPECT_FLOAT_EQ(top->topRing.height, 9);
  sw.frames(1);
  // The override is hidden, so the top-down camera shows.
  EXPECT_EQ(rig->liveCamera(), top);
  expectNear(rig->transform().position(), Vec3{1, 9, 1.5f}, 1e-4f);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 45);

  sw.scene("BadRing",
           R"({"objects": [{"name": "C", "components": [{"type": "OrbitCamera", "topRing": {"hieght": 3}}]}]})");
  LogCapture log;
  EXPECT_FALSE(sw.world.loadSceneNow("BadRing"));
  EXPECT_TRUE(log.contains("hieght"));
}

}  // namespace
}  // namespace cr
