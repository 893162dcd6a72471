// Bollards: one the car drives over is flattened once and replaced by the flattened template where
// it stood; one without the "Bollard" tag is left alone; a one-hit bollard ends the run.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "hazards/BallordOneHitColl.h"
#include "hazards/CarCrusherManager.h"
#include "menus/UIPanelManager.h"
#include "platform/core/Assets.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "support/HazardLevel.h"
#include "vehicle/CameraPriorityManager.h"

using namespace cr;
using cr::testutil::HazardLevel;

TEST(Bollard, IsFlattenedOnceWhereItStoodWhenTheCarDrivesOverIt) {
  HazardLevel level(R"({"template": "Bollard", "name": "Peg", "position": [0.02, 0, 0.8], "rotation": [0, 30, 0]})");
  ASSERT_TRUE(level.start());
  auto* crusher = level.find<CarCrusherManager>(names::CarCrusherManager);
  ASSERT_NE(crusher, nullptr);
  ASSERT_TRUE(level.driveUntil([&] { return level.carPosition().z > 0.7f; }));
  const float speed = level.body().velocity().z;
  ASSERT_TRUE(level.driveUntil([&] { return level.carPosition().z > 1.2f; }));
  EXPECT_EQ(level.object("Peg"), nullptr);
  EXPECT_EQ(level.world().findWithTag(names::BollardTag), nullptr);
  ASSERT_NE(crusher->_instantiatedObject, nullptr);
  GameObject* flat = crusher->_instantiatedObject;
  EXPECT_EQ(flat->name(), "BollardFlattened");
  EXPECT_EQ(flat->parent(), crusher->_obstacles);
  EXPECT_EQ(crusher->_obstacles->children().size(), 1u);
  const Vec3 at = flat->transform().position();
  EXPECT_NEAR(at.x, 0.02f, 1e-4f);
  EXPECT_NEAR(at.y, 0.f, 1e-4f);
  EXPECT_NEAR(at.z, 0.8f, 1e-4f);
  EXPECT_NEAR(flat->transform().eulerAngles().y, 30.f, 0.01f);
  // Flattened before the bumper reached it: the car drove on without a knock.
  EXPECT_GT(level.body().velocity().z, speed);
}

TEST(Bollard, WithoutTheTagItStandsAndStopsTheCar) {
  HazardLevel level(
      R"({"template": "Bollard", "name": "Peg", "tag": "Untagged", "position": [0, 0, 0.8], "scale": [4, 1, 1]})");
  ASSERT_TRUE(level.start());
  level.driveUntil([&] { return level.carPosition().z > 1.2f; }, 180);
  ASSERT_NE(level.object("Peg"), nullptr);
  EXPECT_LT(level.carPosition().z, 0.8f);
  EXPECT_EQ(level.find<CarCrusherManager>(names::CarCrusherManager)->_instantiatedObject, nullptr);
}

// The hit: vibration unless switched off, the locked top-down view, the car frozen, the bollard
// red, and 1 s of game time later the game-over panel, which stops the run.
TEST(BollardOneHit, EndsTheRunOnTheGameOverPanel) {
  for (int vibrationSetting : {0, 1}) {
    SCOPED_TRACE(vibrationSetting);
    HazardLevel level(R"({"template": "BollardOneHit", "position": [0, 0, 0.8]})");
    ASSERT_TRUE(level.start());
    level.world().services().prefs->setInt("VibrationSettings", vibrationSetting);
    auto* panels = level.find<UIPanelManager>(names::UIPanelManager);
    ASSERT_NE(panels, nullptr);
    GameObject* gameOver = panels->_uIGameOverPanel;
    ASSERT_NE(gameOver, nullptr);
    level.object(names::CameraPriorityManager)->getComponent<CameraPriorityManager>()->FreeLookView();
    auto* topDown = level.find<OrbitCamera>(names::TopDownCamera);
    auto* freeLook = level.find<OrbitCamera>(names::FreeLookCamera);
    auto* bollard = level.find<BallordOneHitColl>("BollardOneHit");
    ASSERT_TRUE(level.driveUntil([&] { return level.body().constraints == kFreezeAll; }, 300));
    EXPECT_EQ(level.device.vibrations, vibrationSetting == 0 ? 1 : 0);
    EXPECT_GT(topDown->priority, freeLook->priority);
    for (MeshRenderer* r : bollard->gameObject().getComponentsInChildren<MeshRenderer>())
      for (std::size_t i = 0; i < r->materialCount(); ++i)
        EXPECT_EQ(r->sharedMaterial(i), bollard->_redBollardMaterial);
    const Vec3 frozen = level.carPosition();
    level.seconds(0.9f);
    EXPECT_FALSE(gameOver->activeInHierarchy());
    EXPECT_LT((level.carPosition() - frozen).length(), 1e-5f);
    level.seconds(0.2f);
    EXPECT_TRUE(gameOver->activeInHierarchy());
    EXPECT_EQ(level.world().time().timeScale, 0.f);
    EXPECT_LT((level.carPosition() - frozen).length(), 1e-5f);
  }
}
