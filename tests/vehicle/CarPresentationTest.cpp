// What the player sees of the car: the speedometer, the reversing and hazard lamps, the gear
// lever picture and the paint of the equipped sticker, on the proving ground's real car where
// the behaviour lives there.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "support/CarRig.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/CarColorMaterial.h"
#include "vehicle/EmergencyLightsController.h"
#include "vehicle/SpeedoMeter.h"

using namespace cr;
using cr::testutil::CarRig;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

// Resolves a path relative to the car, such as "Body" or "BrakeLights/BrakeLampL". Gives null when
// the world holds no car, so a test that wants a clear failure asserts on the result before using
// it.
GameObject* carPart(DrivingGround& g, const char* path) {
  GameObject* car = g.world().find(names::Car);
  return car ? car->findByPath(path) : nullptr;
}

}  // namespace

// Each case builds its own rig, so no speed or text carries over. 17.6 km/h is the case that tells
// rounding from truncation: it must show 18, where cutting off the fraction would give 17.
TEST(SpeedoMeter, ShowsTheScaledSpeedAsAWholeNumber) {
  struct Case {
    float kmh;
    const char* shown;
  };
  // Below 0.1 km/h the controller's speed is 0.
  const Case cases[] = {{12.4f, "12"}, {0.05f, "0"}, {17.6f, "18"}, {0, "0"}};
  for (const Case& c : cases) {
    CarRig r;
    GameObject* label = r.world.createObject("SpeedText");
    auto* text = label->addComponent<Text>();
    auto* speedo = label->addComponent<SpeedoMeter>();
    speedo->_carControler = r.car;
    speedo->_speedDisplay = text;
    // The body takes m/s and the dial shows km/h: 17.6 / 3.6 = 4.889 m/s goes in here, and the
    // controller has to turn it back into 17.6.
    r.rb->setVelocity({0, 0, c.kmh / 3.6f});
    // A single frame has to be enough for both steps: the controller measures the speed, then the
    // dial writes it.
    r.frame();
    EXPECT_EQ(text->text, c.shown) << c.kmh << " km/h";
    // The prefix stays in its own field; the label above is compared with the bare number.
    EXPECT_EQ(speedo->_speedoMeterText, "Km/H : ");
  }
}

TEST(SpeedoMeter, TheProvingGroundCarsDialFollowsItsSpeed) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  g.place({0, 0, -12}, {0, 0, 0});
  GameObject* label = g.world().find("SpeedText");
  ASSERT_NE(label, nullptr);
  Text* text = label->getComponent<Text>();
  g.seconds(0.3f);
  EXPECT_EQ(text->text, "0");
  g.key("up", true);
  g.seconds(1.5f);
  // Speed and text are read with no frame between them, so they must agree exactly after rounding.
  // The 5 km/h floor keeps a car that never moved from passing with "0".
  const float kmh = g.car()->ScaledSpeed;
  ASSERT_GT(kmh, 5.f);
  EXPECT_EQ(text->text, std::to_string(int(std::lround(kmh))));
}

TEST(CarLights, ReversingLampsLightOnlyInReverseFromTheFrameOfTheShift) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  GameObject* left = carPart(g, "ReversingLights/ReversingLampL");
  GameObject* right = carPart(g, "ReversingLights/ReversingLampR");
  ASSERT_TRUE(left && right);
  g.seconds(0.2f);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  g.key("r", true);  // the lever to backward
  // Just one frame, so a lamp that lagged a frame behind the lever would fail here.
  g.game->runFrames(1);
  EXPECT_TRUE(left->activeSelf()) << "lit in the frame of the shift";
  EXPECT_TRUE(right->activeSelf());
  // The key must come up before it can count as a new press; the second press below is what shifts
  // back to forward.
  g.key("r", false);
  g.key("up", true);
  g.seconds(0.5f);
  EXPECT_TRUE(left->activeSelf()) << "stays lit while driving backward";
  g.key("r", true);  // forward again
  g.game->runFrames(1);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  EXPECT_TRUE(carPart(g, "ReversingLights")->activeSelf()) << "the controller's own object is never switched";
}

TEST(CarLights, BrakeLampsLightWhileTheBrakeIsHeld) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  GameObject* lamp = carPart(g, "BrakeLights/BrakeLampL");
  ASSERT_NE(lamp, nullptr);
  g.seconds(0.2f);
  EXPECT_FALSE(lamp->activeSelf());
  // The brake lamp is held to the same one-frame limit both ways, when the key goes down and when
  // it comes up.
  g.key("space", true);
  g.game->runFrames(1);
  EXPECT_TRUE(lamp->activeSelf());
  g.key("space", false);
  g.game->runFrames(1);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST(CarLights, HazardLampsLightWhileStuckAndStayOnWhenThePedalIsReleased) {
  CarRig r;
  GameObject* holder = r.world.createObject("HazardLights", r.body);
  GameObject* lamp = r.world.createObject("HazardLampFL", holder);
  // A child nested inside the lamp, so the test also shows that switching reaches below the
  // holder's direct children.
  GameObject* inner = r.world.createObject("Glow", lamp);
  holder->addComponent<EmergencyLightsController>();
  r.frame();
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(inner->activeSelf());
  r.car->Acceleration = 1;  // full throttle, not moving (no physics here)
  // A rig frame adds 0.02 s to the stuck timer and the car counts as stuck at about 2 s. 90 frames
  // give 1.8 s, still free; the 20 after that bring it to 2.2 s, stuck.
  r.frame(90);
  ASSERT_FALSE(r.car->IsStuck);
  EXPECT_FALSE(lamp->activeSelf());
  r.frame(20);
  ASSERT_TRUE(r.car->IsStuck);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(inner->activeSelf());
  r.car->Acceleration = 0;
  r.frame(30);
  EXPECT_TRUE(lamp->activeSelf()) << "the stuck state is frozen with the pedal released";
  // Leaving the stuck state takes both full throttle and real movement. 1 m/s is well above the
  // speed that frees the car, so one frame clears the state and the lamps.
  r.car->Acceleration = 1;
  r.rb->setVelocity({0, 0, 1});
  r.frame();
  EXPECT_FALSE(r.car->IsStuck);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST(CarPaint, FollowsTheEquippedStickerEveryFrame) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  GameObject* body = carPart(g, "Body");
  ASSERT_NE(body, nullptr);
  auto* paint = body->getComponent<CarColorMaterial>();
  ASSERT_NE(paint, nullptr);
  ASSERT_EQ(paint->_colors.size(), 36u) << "one paint per sticker the shop sells";
  // The first sticker, one from the middle and the last: with 36 paints the highest valid index is
  // 35.
  for (int sticker : {0, 7, 35}) {
    // Only the stored value changes and nothing tells the paint component, so it has to read the
    // preference again by itself within the next frame.
    g.world().services().prefs->setInt("StickerEquiped", sticker);
    g.game->runFrames(1);
    const Material* m = paint->_carColor;
    EXPECT_EQ(m->getColor("Color_Color"), paint->_colors[sticker]) << "sticker " << sticker;
    EXPECT_EQ(m->getFloat("Vector1_Saturation"), paint->_saturation[sticker]);
    EXPECT_EQ(m->getFloat("Vector1_Smoothness"), paint->_smoothness[sticker]);
    EXPECT_EQ(m->getFloat("Vector1_Metalic"), paint->_metalic[sticker]);
    // Compares pointers, not colours: a renderer drawing its own copy of the material would fail
    // even if the copy looked the same.
    EXPECT_EQ(body->getComponent<MeshRenderer>()->drawnMaterial(0), m) << "the body draws the painted asset";
  }
  // If these two paints were equal, the loop above could not tell a followed sticker from an
  // ignored one.
  EXPECT_NE(paint->_colors[7], paint->_colors[0]);
}

TEST(CarPaint, AStickerWithoutAPaintKeepsTheLastOneAndSaysSo) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  auto* paint = carPart(g, "Body")->getComponent<CarColorMaterial>();
  // A valid sticker is applied first, so the colour that must survive is a known one.
  g.world().services().prefs->setInt("StickerEquiped", 3);
  g.game->runFrames(1);
  const Color before = paint->_carColor->getColor("Color_Color");
  LogCapture log;
  // 36 is one past the last index of the 36 paints, the nearest value that has none.
  g.world().services().prefs->setInt("StickerEquiped", 36);
  g.game->runFrames(1);
  EXPECT_EQ(paint->_carColor->getColor("Color_Color"), before);
  EXPECT_FALSE(log.errors().empty());
}
