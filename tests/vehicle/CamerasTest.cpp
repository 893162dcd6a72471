// The level's cameras: the view buttons switch between the locked top-down camera and the free
// orbit camera, swipes on the rotation area turn the free camera, and its orbit position saved by
// the pause panel comes back after a scene load. Runs the real camera and car templates in a
// small scene of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PlayableDirector.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiWidgets.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/CameraInputChanger.h"
#include "vehicle/CameraPriorityManager.h"
#include "vehicle/CameraSaveManager.h"
#include "vehicle/CamerasController.h"

using namespace cr;
using cr::testutil::TempFolder;

namespace {

constexpr const char* kScene = "CameraTest";

// A game over a copy of the content with one more scene: a floor, the player's car and the
// level's camera template.
struct CameraScene {
  TempFolder content, data;
  std::unique_ptr<Game> game;
  bool started = false;

  CameraScene() {
    namespace fs = std::filesystem;
    fs::copy(CR_CONTENT_DIR, content.path(), fs::copy_options::recursive);
    std::ofstream(content.path() + "/scenes/" + kScene + ".json") << R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"template": "PlayerCar"},
      {"template": "LevelCameras"}]})";
    GameOptions o;
    o.contentDir = content.path();
    o.dataDir = data.path();
    o.memoryPrefs = true;
    o.startScene = kScene;
    game = std::make_unique<Game>(o);
    started = game->start();
  }
  World& world() { return game->world(); }
  OrbitCamera* camera(std::string_view name) {
    GameObject* o = world().find(name);
    return o ? o->getComponent<OrbitCamera>() : nullptr;
  }
  OrbitCamera* live() { return world().find(names::MainCamera)->getComponent<CameraRig>()->liveCamera(); }
  GameObject* rotatorArea() {
    // Hidden objects are not found by name: go through the canvas that holds it.
    GameObject* canvas = world().find("CameraTouchArea");
    return canvas ? canvas->findChild(names::CameraRotatorActivator) : nullptr;
  }
  void press(std::string_view button) { world().find(button)->getComponent<Button>()->press(); }
  void touch(InputEvent::Kind kind, Vec2 at, int finger = 0) { world().input().push(InputEvent{kind, finger, at, ""}); }
  void frames(int n) { game->runFrames(n); }
};

}  // namespace

TEST(Cameras, ALevelStartsTopDownAndTheViewButtonsSwitch) {
  CameraScene s;
  ASSERT_TRUE(s.started);
  s.frames(2);
  ASSERT_TRUE(s.camera(names::TopDownCamera) && s.camera(names::FreeLookCamera));
  EXPECT_EQ(s.live(), s.camera(names::TopDownCamera));
  ASSERT_NE(s.rotatorArea(), nullptr);
  EXPECT_FALSE(s.rotatorArea()->activeSelf());

  s.press("FreeLookViewButton");
  s.frames(1);
  EXPECT_EQ(s.live(), s.camera(names::FreeLookCamera));
  EXPECT_EQ(s.camera(names::FreeLookCamera)->priority, 11);
  EXPECT_EQ(s.camera(names::TopDownCamera)->priority, 10);
  EXPECT_TRUE(s.rotatorArea()->activeSelf());

  s.press("TopDownViewButton");
  s.frames(1);
  EXPECT_EQ(s.live(), s.camera(names::TopDownCamera));
  EXPECT_FALSE(s.rotatorArea()->activeSelf());
}

TEST(Cameras, EveryOrbitCameraFollowsAndWatchesTheCar) {
  CameraScene s;
  ASSERT_TRUE(s.started);
  auto* controller = s.world().find("Cameras")->getComponent<CamerasController>();
  ASSERT_EQ(controller->_cameras.size(), 4u) << "top-down, intro, replacement top-down (hidden), free";
  GameObject* car = s.world().find(names::Car);
  for (OrbitCamera* cam : controller->_cameras) {
    EXPECT_EQ(cam->follow, car) << cam->gameObject().name();
    EXPECT_EQ(cam->lookAt, car) << cam->gameObject().name();
  }
  EXPECT_EQ(controller->_camera, s.world().find(names::MainCamera)->getComponent<CameraRig>());
  ASSERT_NE(controller->_playableDirector, nullptr);
  EXPECT_EQ(controller->_playableDirector, controller->_cameras[1]->gameObject().getComponent<PlayableDirector>());
  EXPECT_EQ(controller->_playableDirector->binding(CamerasController::kIntroCameraTrack),
            s.world().find(names::MainCamera));
}

TEST(Cameras, SwipesTurnTheFreeCameraOnlyFromTheRotationArea) {
  CameraScene s;
  ASSERT_TRUE(s.started);
  s.press("FreeLookViewButton");
  s.frames(2);
  OrbitCamera* free = s.camera(names::FreeLookCamera);
  auto* input = s.world().find(names::CameraInputChanger)->getComponent<CameraInputChanger>();

  // A finger on the steering wheel: the area is not touched, the camera stays.
  const float x0 = free->xAxisValue;
  s.touch(InputEvent::Kind::TouchDown, {280, 280});
  s.frames(1);
  s.touch(InputEvent::Kind::TouchMove, {320, 280});
  s.frames(1);
  EXPECT_EQ(free->xAxisValue, x0);
  s.touch(InputEvent::Kind::TouchUp, {320, 280});
  s.frames(1);

  // On the area: 10 px to the right is 50 axis units at sensitivity 0.2.
  s.touch(InputEvent::Kind::TouchDown, {960, 700});
  s.frames(1);
  ASSERT_FALSE(input->_notTouched);
  s.touch(InputEvent::Kind::TouchMove, {970, 700});
  s.frames(1);
  EXPECT_NEAR(free->xAxisValue - x0, 50 * free->xAxisSpeed, 1e-3f);
  s.touch(InputEvent::Kind::TouchUp, {970, 700});
  s.frames(1);
  EXPECT_TRUE(input->_notTouched);
}

TEST(Cameras, TheAxisHandlerReadsTheFirstTouchAndRejectsOtherAxes) {
  CameraScene s;
  ASSERT_TRUE(s.started);
  auto* input = s.world().find(names::CameraInputChanger)->getComponent<CameraInputChanger>();
  Input& in = s.world().input();
  s.touch(InputEvent::Kind::TouchDown, {500, 500});
  s.touch(InputEvent::Kind::TouchDown, {900, 500}, 1);
  s.frames(1);
  s.touch(InputEvent::Kind::TouchMove, {510, 496});
  s.touch(InputEvent::Kind::TouchMove, {880, 530}, 1);
  s.frames(1);
  EXPECT_EQ(in.axis("Mouse X"), 0) << "not touched: both axes read 0";
  input->notTouchedOff();
  EXPECT_NEAR(in.axis("Mouse X"), 10 / 0.2f, 1e-3f);
  EXPECT_NEAR(in.axis("Mouse Y"), -4 / 0.2f, 1e-3f);
  LogCapture log;
  EXPECT_EQ(in.axis("Horizontal"), 0);
  EXPECT_TRUE(log.contains("Input <Horizontal> not recognyzed."));
}

TEST(Cameras, TheFreeCameraComesBackWhereThePausePanelSavedIt) {
  CameraScene s;
  ASSERT_TRUE(s.started);
  Preferences& prefs = *s.world().services().prefs;
  EXPECT_FALSE(prefs.hasKey(keys::XAxis));
  s.frames(1);
  EXPECT_EQ(s.camera(names::FreeLookCamera)->xAxisValue, 0) << "first play";
  EXPECT_EQ(s.camera(names::FreeLookCamera)->yAxisValue, 0);

  s.press("FreeLookViewButton");
  s.frames(1);
  s.camera(names::FreeLookCamera)->xAxisValue = 37.5f;
  s.camera(names::FreeLookCamera)->yAxisValue = 0.65f;
  s.world().find(names::CameraSaveManager)->getComponent<CameraSaveManager>()->SaveCameraOnPauseEnable();
  EXPECT_EQ(prefs.getFloat(keys::XAxis), 37.5f);
  EXPECT_EQ(prefs.getFloat(keys::YAxis), 0.65f);
  s.camera(names::FreeLookCamera)->xAxisValue = -120;  // turned on after the pause

  s.world().loadScene(kScene);  // a restart
  s.frames(2);
  OrbitCamera* free = s.camera(names::FreeLookCamera);
  EXPECT_FLOAT_EQ(free->xAxisValue, 37.5f);
  EXPECT_FLOAT_EQ(free->yAxisValue, 0.65f);
  EXPECT_EQ(s.live(), s.camera(names::TopDownCamera)) << "every level starts top-down";
}

TEST(Cameras, AnEasyLevelIsSeenTopDownFollowingThePlayersCar) {
  TempFolder tmp;
  cr::testutil::DrivingGround g(tmp.path(), "LevelEasy1");
  ASSERT_TRUE(g.started);
  g.seconds(0.5f);
  auto* rig = g.world().find(names::MainCamera)->getComponent<CameraRig>();
  OrbitCamera* live = rig->liveCamera();
  ASSERT_NE(live, nullptr);
  // The first level's camera demonstration counts as seen on a fresh store, so its locked view
  // is the replacement camera.
  auto* views = g.world().find(names::CameraPriorityManager)->getComponent<CameraPriorityManager>();
  EXPECT_EQ(live, views->_topDownLocked);
  EXPECT_EQ(live->gameObject().name(), names::TopDownCamera2);
  EXPECT_EQ(live->follow, &g.car()->gameObject());
  // A few metres above and behind the car, high enough to show the road ahead.
  EXPECT_LT(distance(rig->transform().position(), g.car()->transform().position()), 4.f);
}
