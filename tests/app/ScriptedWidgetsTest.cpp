// The real scenes driven by scripted fingers, headless: the menu's button, the proving ground's
// wheel (a drag), gear lever (a click) and pedals (press and release), and what the renderer
// is handed for them.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/headless/NullRenderDevice.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/UiLayout.h"
#include "support/MenuGame.h"
#include "vehicle/CarController.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"

namespace cr {
namespace {

// The menu game, started at once, with the frame the headless device was last handed.
struct ScriptedGame : test::MenuGame {
  ScriptedGame(const std::string& scene, const std::string& script) : MenuGame(scene, script) { EXPECT_TRUE(start()); }
  const FrameDesc& frame() {
    return static_cast<NullRenderDevice&>(game->world().system<RenderSystem>()->device()).lastFrame();
  }
};

TEST(ScriptedWidgets, MenuButtonClickContinuesToTheFirstLevel) {
  ScriptedGame g("MainMenu1", "0.3 click @ContinueButton\n");
  g.until(0.2);
  EXPECT_EQ(g.game->world().activeSceneName(), names::MainMenuScene);
  EXPECT_FALSE(g.frame().items.empty());  // the room and the display car are drawn
  EXPECT_FALSE(g.frame().ui.items.empty());
  g.until(0.6);
  EXPECT_EQ(g.game->world().activeSceneName(), "LevelEasy1");
}

TEST(ScriptedWidgets, ProvingGroundControlsFollowTheFingers) {
  // The wheel sits at (280, 280) with a 190 px radius: the finger goes down at its top and turns
  // a quarter clockwise; the gear lever is tapped; the accelerator is held, then the brake.
  ScriptedGame g("DrivingTest",
                 "0.20 down 280 440\n"
                 "0.25 move 360 420\n"
                 "0.30 move 420 360\n"
                 "0.35 move 440 280\n"
                 "0.45 up\n"
                 "0.70 click @GearBoxManager\n"
                 "0.90 down f1 @Accelerator\n"
                 "1.20 up f1\n"
                 "1.30 down f2 @Brake\n");
  auto* wheel = g.find<SteeringWheel>("SteeringWheel");
  auto* gear = g.find<GearBoxManager>(std::string(names::GearBoxManager));
  auto* car = g.find<CarController>("Car");
  ASSERT_TRUE(wheel && gear && car);

  g.until(0.42);
  EXPECT_NEAR(wheel->_wheelAngle, 90, 3);
  // The wheel image turns clockwise on screen by the same angle.
  bool drawn = false;
  for (const auto& item : g.frame().ui.items)
    if (const UiQuad* q = std::get_if<UiQuad>(&item); q && std::fabs(q->rotationDegrees - wheel->_wheelAngle) < 0.5f)
      drawn = true;
  EXPECT_TRUE(drawn);

  g.until(0.85);
  EXPECT_LT(wheel->_wheelAngle, 1);  // let go: back to the centre
  EXPECT_FALSE(gear->DrivingForward);

  g.until(1.1);
  EXPECT_FLOAT_EQ(car->Acceleration, -1);  // backward gear: the pedal pulls the other way
  g.until(1.25);
  EXPECT_FLOAT_EQ(car->Acceleration, 0);
  g.until(1.4);
  bool braking = false;
  for (WheelCollider* w : g.game->world().findObjectsOfType<WheelCollider>()) braking |= w->brakeTorque > 0;
  EXPECT_TRUE(braking);
}

}  // namespace
}  // namespace cr
