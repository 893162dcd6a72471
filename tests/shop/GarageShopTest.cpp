// The garage through the real main menu and a finger's taps: what the buy and equip buttons show,
// buying with too few or just enough coins, a purchase saved to the save file before equipping,
// and the equipped items seen in a level.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveSystem.h"
#include "shop/GearBoxesSelectMenu.h"
#include "support/MenuGame.h"
#include "vehicle/CarColorMaterial.h"
#include "vehicle/GearBoxManager.h"

namespace cr {
namespace {

constexpr Color kActive{86 / 255.f, 184 / 255.f, 40 / 255.f, 1};
constexpr Color kInactive{197 / 255.f, 197 / 255.f, 197 / 255.f, 1};

void expectColor(const Image* img, Color c) {
  ASSERT_TRUE(img);
  EXPECT_NEAR(img->color.r, c.r, 1e-3f);
  EXPECT_NEAR(img->color.g, c.g, 1e-3f);
  EXPECT_NEAR(img->color.b, c.b, 1e-3f);
}

MainLevelManager* store(test::MenuGame& g) { return g.find<MainLevelManager>(names::MainLevelManager); }

TEST(GarageShop, FirstRunShowsItemZeroEquippedAndClampsAStoredSelection) {
  test::MenuGame g(std::string(names::MainMenuScene), "0.2 click @GarageButton\n0.4 click @PedalsTab\n");
  g.game->prefs().setInt("PedalsSelected", 9);  // past the seven pedal sets
  ASSERT_TRUE(g.start());
  g.until(0.6);
  EXPECT_EQ(g.game->prefs().getInt("PedalsSelected"), 6);
  EXPECT_EQ(g.game->prefs().getInt("GearBoxesSelected"), 0);
  EXPECT_EQ(g.game->prefs().getInt("GearBoxesEquiped"), 0);

  auto* equip = g.find<Button>("PedalsEquipButton");
  auto* buy = g.find<Button>("PedalsBuyButton");
  ASSERT_TRUE(equip && buy);
  // Pedal set 6 is in view and not owned: buy is the button that applies.
  EXPECT_TRUE(buy->interactable);
  expectColor(buy->gameObject().getComponent<Image>(), kActive);
  expectColor(equip->gameObject().getComponent<Image>(), kInactive);
  EXPECT_EQ(g.path("GaragePanel", "PedalsPage/PriceLabel")->getComponent<Text>()->text, "Buy for 2000$");

  // The gear boxes: item 0, owned and equipped.
  auto* gearEquip = g.path("GaragePanel", "GearBoxesPage/GearBoxesEquipButton")->getComponent<Button>();
  auto* gearBuy = g.path("GaragePanel", "GearBoxesPage/GearBoxesBuyButton")->getComponent<Button>();
  EXPECT_TRUE(gearEquip->interactable);
  EXPECT_FALSE(gearBuy->interactable);
  expectColor(gearEquip->gameObject().getComponent<Image>(), kActive);
  expectColor(gearBuy->gameObject().getComponent<Image>(), kInactive);
  EXPECT_EQ(g.path("GaragePanel", "GearBoxesPage/GearBoxesEquipButton/Label")->getComponent<Text>()->text, "Equiped");
  EXPECT_TRUE(g.path("GaragePanel", "GearBoxesPage/PreviewFrame/EquippedIcon")->activeSelf());
  EXPECT_EQ(g.path("GaragePanel", "GearBoxesPage/PriceLabel")->getComponent<Text>()->text, "Buy for 0$");
}

// Gear box 1 costs 150 coins: one coin short opens the coins-short note and nothing changes; the
// exact price opens the confirmation and the purchase leaves 0 coins.
TEST(GarageShop, BuyingNeedsTheWholePrice) {
  struct Case {
    int coins;
    bool buys;
  };
  for (Case c : {Case{149, false}, Case{150, true}}) {
    SCOPED_TRACE(c.coins);
    test::MenuGame g(std::string(names::MainMenuScene),
                     "0.2 click @GarageButton\n"
                     "0.4 click @GearBoxesNextButton\n"
                     "0.6 click @GearBoxesBuyButton\n"
                     "0.8 click @GearBoxesBuyYesButton\n");
    ASSERT_TRUE(g.start());
    store(g)->Coins = c.coins;
    g.until(0.7);
    EXPECT_EQ(g.game->prefs().getInt("GearBoxesSelected"), 1);
    EXPECT_EQ(g.path("GaragePanel", "GearBoxesPage/GearBoxesNotEnoughCoins")->activeSelf(), !c.buys);
    EXPECT_EQ(g.path("GaragePanel", "GearBoxesPage/GearBoxesBuyConfirmation")->activeSelf(), c.buys);
    g.until(1.0);
    // The confirm step itself refuses too: nothing is sold on credit.
    if (!c.buys) g.find<GearBoxesSelectMenu>("GearBoxesSelectMenu")->Buy();
    MainLevelManager* m = store(g);
    EXPECT_EQ(m->Coins, c.buys ? 0 : c.coins);
    EXPECT_EQ(m->GearBoxes.get(1), c.buys);
    EXPECT_FALSE(g.path("GaragePanel", "GearBoxesPage/GearBoxesBuyConfirmation")->activeSelf());
    EXPECT_EQ(g.game->prefs().getInt("GearBoxesEquiped"), 0);  // buying does not equip
    auto saved = SaveSystem::LoadPlayer(g.data.path());
    if (c.buys) {
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->Coins, 0);
      EXPECT_TRUE(saved->GearBoxes.get(1));
    } else {
      EXPECT_FALSE(saved && saved->GearBoxes.get(1));
    }
  }
}

TEST(GarageShop, ABoughtStickerIsSavedThenEquippedOnTheDisplayCarAndCanBeHidden) {
  test::MenuGame g(std::string(names::MainMenuScene),
                   "0.2 click @GarageButton\n"
                   "0.3 click @StickerTab\n"
                   "0.4 click @StickerNextButton\n"
                   "0.5 click @StickerNextButton\n"
                   "0.6 click @StickerNextButton\n"
                   "0.7 click @StickerBuyButton\n"
                   "0.8 click @StickerBuyYesButton\n"
                   "1.0 click @StickerEquipButton\n"
                   "1.3 click @HideStickerToggle\n");
  ASSERT_TRUE(g.start());
  store(g)->Coins = 1000;
  g.until(0.45);
  GameObject* lock = g.path("GaragePanel", "StickerPage/ItemGrid/3/Lock");
  EXPECT_TRUE(lock->activeSelf());  // the tile shows the sticker is for sale
  g.until(0.95);
  EXPECT_FALSE(lock->activeSelf());
  // Sticker 3 costs 200: paid, owned and in the save file, not yet equipped.
  EXPECT_EQ(store(g)->Coins, 800);
  auto saved = SaveSystem::LoadPlayer(g.data.path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Coins, 800);
  EXPECT_TRUE(saved->Stickers.get(3));
  EXPECT_EQ(g.game->prefs().getInt("StickerEquiped"), 0);
  EXPECT_FALSE(g.find<Button>("StickerBuyButton")->interactable);
  EXPECT_EQ(g.path("GaragePanel", "StickerPage/StickerEquipButton/Label")->getComponent<Text>()->text, "Equip");

  g.until(1.2);
  EXPECT_EQ(g.game->prefs().getInt("StickerEquiped"), 3);
  EXPECT_EQ(g.path("GaragePanel", "StickerPage/StickerEquipButton/Label")->getComponent<Text>()->text, "Equipped");
  GameObject* holder = g.world().find("StickerHolderCar");
  ASSERT_TRUE(holder);
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0]->name(), "3");

  // The switch under the preview hides the sticker on the display car and remembers it.
  EXPECT_EQ(g.game->prefs().getInt("StickerDisplay"), 0);
  g.until(1.4);
  EXPECT_EQ(g.game->prefs().getInt("StickerDisplay"), 1);
  EXPECT_FALSE(holder->activeSelf());
}

// A level with items equipped in an earlier visit to the garage: the sticker copy on the car's
// holder, the car's paint from that sticker's row, and the equipped wheel, pedals and lever.
TEST(GarageShop, EquippedItemsAreSeenInALevel) {
  test::MenuGame g("LevelEasy2", "0.3 click @GearBoxManager\n");
  Preferences& p = g.game->prefs();
  p.setInt("StickerEquiped", 3);
  p.setInt("SteeringWheelEquiped", 2);
  p.setInt("PedalsEquiped", 4);
  p.setInt("GearBoxesEquiped", 5);
  ASSERT_TRUE(g.start());
  g.until(0.2);
  GameObject* holder = g.world().find(names::StickerHolder);
  ASSERT_TRUE(holder);
  ASSERT_EQ(holder->children().size(), 1u);
  EXPECT_EQ(holder->children()[0]->name(), "3");
  auto* paint = g.world().findObjectOfType<CarColorMaterial>();
  ASSERT_TRUE(paint && paint->_carColor);
  const Color shown = paint->_carColor->getColor("Color_Color"), row = paint->_colors.at(3);
  EXPECT_EQ(shown.r, row.r);
  EXPECT_EQ(shown.g, row.g);
  EXPECT_EQ(shown.b, row.b);
  EXPECT_EQ(g.find<Image>("SteeringWheel")->sprite->name, "steering_wheel_2");
  EXPECT_EQ(g.find<Image>(names::Accelerator)->sprite->name, "accelerator_4");
  EXPECT_EQ(g.find<Image>(names::Brake)->sprite->name, "brake_4");
  EXPECT_EQ(g.find<Image>(names::GearBoxManager)->sprite->name, "gear_forward_5");
  g.until(0.5);
  EXPECT_EQ(g.find<Image>(names::GearBoxManager)->sprite->name, "gear_backward_5");
}

TEST(GarageShop, StickersSwitchedOffLeaveTheCarBare) {
  test::MenuGame g("LevelEasy1", "");
  g.game->prefs().setInt("StickerDisplay", 1);
  ASSERT_TRUE(g.start());
  g.until(0.1);
  GameObject* holder = g.world().find(names::StickerHolder);
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->children().empty());
}

// Keys reach the garage like any other screen: Escape closes the open pop-up first, then the
// garage, and the home screen comes back.
TEST(GarageShop, EscapeClosesThePopUpThenTheGarage) {
  test::MenuGame g(std::string(names::MainMenuScene),
                   "0.2 click @GarageButton\n"
                   "0.3 click @GearBoxesNextButton\n"
                   "0.4 click @GearBoxesBuyButton\n"
                   "0.6 key press escape\n"
                   "0.8 key press escape\n");
  ASSERT_TRUE(g.start());
  g.until(0.5);
  GameObject* garage = g.path("MenuGarage", "GarageCanvas/GaragePanel");
  GameObject* note = g.path("MenuGarage", "GarageCanvas/GaragePanel/GearBoxesPage/GearBoxesNotEnoughCoins");
  EXPECT_TRUE(note->activeSelf());
  EXPECT_FALSE(g.world().find("Canvas"));  // the home screen is hidden under the garage
  g.until(0.7);
  EXPECT_FALSE(note->activeSelf());
  EXPECT_TRUE(garage->activeSelf());
  g.until(0.9);
  EXPECT_FALSE(garage->activeSelf());
  EXPECT_TRUE(g.world().find("Canvas"));
}

}  // namespace
}  // namespace cr
