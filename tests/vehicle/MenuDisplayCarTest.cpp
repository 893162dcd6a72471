// The main menu's display car through the real MainMenu1: the car, decorations, platform and
// sticker holder follow the selected room, and a finger dragged over the car turns it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "support/MenuGame.h"

namespace cr {
namespace {

float yawOf(GameObject* o) { return o->transform().eulerAngles().y; }

TEST(MenuDisplayCar, FollowsTheSelectedRoom) {
  test::MenuGame g(std::string(names::MainMenuScene), "");
  g.game->prefs().setString("ActualScene", "LevelVeryHard12");
  ASSERT_TRUE(g.start());
  g.until(0.1);
  GameObject* holder = g.path("MenuGarage", "CarDisplayHolder");
  for (const char* car : {"MuscleCar", "JeepCar", "SupraCar", "BmwCar"})
    EXPECT_FALSE(holder->findChild(car)->activeSelf()) << car;
  EXPECT_TRUE(holder->findChild("VanCar")->activeSelf());
  GameObject* decor = g.path("MenuGarage", "RoomDecorations");
  for (std::size_t i = 0; i < decor->children().size(); ++i) EXPECT_EQ(decor->child(i)->activeSelf(), i == 3) << i;
  EXPECT_EQ(holder->findChild("Platform")->getComponent<MeshRenderer>()->sharedMaterial(0)->name,
            "GaragePlatformVeryHard");
  Transform& sticker = g.path("MenuGarage", "CarDisplayHolder/StickerSpace/StickerHolderCar")->transform();
  EXPECT_NEAR(sticker.localPosition().y, 1.238f, 1e-4f);
  EXPECT_NEAR(sticker.localPosition().z, 0.106f, 1e-4f);
  EXPECT_NEAR(sticker.localScale().x, 0.25f, 1e-5f);
  EXPECT_NEAR(sticker.localEulerAngles().x, 90.f, 0.01f);

  // A name that is no room: one warning, and the van stays.
  LogCapture log;
  g.game->prefs().setString("ActualScene", "Kitchen");
  g.until(0.3);
  EXPECT_EQ(log.count("Upss... Something goeas wrong with CarDisplayManager"), 1);
  EXPECT_TRUE(holder->findChild("VanCar")->activeSelf());
}

TEST(MenuDisplayCar, ADragOverTheCarTurnsIt) {
  // 300 px to the right over the car area at 0.3 degrees a pixel: 90 degrees anticlockwise seen
  // from above (the yaw falls). Then the same drag beside the car area leaves it.
  test::MenuGame g(std::string(names::MainMenuScene),
                   "0.20 down 900 500\n0.25 move 1000 500\n0.30 move 1100 500\n0.35 move 1200 500\n0.40 up\n"
                   "0.60 down 900 60\n0.65 move 1050 60\n0.70 move 1200 60\n0.75 up\n");
  ASSERT_TRUE(g.start());
  g.until(0.1);
  GameObject* holder = g.path("MenuGarage", "CarDisplayHolder");
  const float before = yawOf(holder);
  g.until(0.5);
  EXPECT_NEAR(std::remainder(yawOf(holder) - before, 360.f), -90.f, 0.5f);
  const float turned = yawOf(holder);
  g.until(0.9);
  EXPECT_NEAR(yawOf(holder), turned, 1e-3f);
}

}  // namespace
}  // namespace cr
