// The garage's content as the real main menu loads it: each kind's list, the menu's item count
// and the store's ownership array agree, every item is named by its list position and priced, and
// the menu car's paint table is the player car's.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/SceneLoader.h"
#include "progress/MainLevelManager.h"
#include "shop/GearBoxesSelectMenu.h"
#include "shop/GearBoxesUiDisplay.h"
#include "shop/PedalsSelectMenu.h"
#include "shop/PedalsUiDisplay.h"
#include "shop/SteeringWheelSelectMenu.h"
#include "shop/SteeringWheelUiDisplay.h"
#include "shop/StickerPrice.h"
#include "shop/StickerSelectMenu.h"
#include "shop/StickerUiDisplay.h"
#include "support/MenuGame.h"

namespace cr {
namespace {

// Checks that the garage's separately kept lists still match each other, on the loaded main menu
// and the template files. For each kind of item, the display and the menu found in the world are
// compared with the size of the store's array, and each item is instantiated to read its price. An
// item's place in its list is also its number, so order counts as much as length. The paint check
// needs no running game and compares components parsed from two template files.
template <class Display, class Menu>
void expectKindConsistent(test::MenuGame& g, std::size_t owned) {
  auto* display = g.world().findObjectOfType<Display>();
  auto* menu = g.world().findObjectOfType<Menu>();
  // Leaves only this helper on failure; the test goes on with the other kinds.
  ASSERT_TRUE(display && menu);
  EXPECT_EQ(display->Stickers.size(), owned);
  EXPECT_EQ(std::size_t(menu->_stickersAmount), owned);
  for (std::size_t p = 0; p < display->Stickers.size(); ++p) {
    ASSERT_TRUE(display->Stickers[p]);
    EXPECT_EQ(itemNumberOf(*display->Stickers[p]), int(p)) << display->Stickers[p]->name;
    GameObject* copy = instantiate(g.world(), *display->Stickers[p]);
    ASSERT_TRUE(copy);
    auto* price = copy->getComponent<StickerPrice>();
    ASSERT_TRUE(price) << display->Stickers[p]->name;
    EXPECT_EQ(price->Price == 0, p == 0) << display->Stickers[p]->name;  // only item 0 is free
    g.world().destroy(copy);
  }
}

TEST(GarageContent, ListsMenusAndStoreAgree) {
  test::MenuGame g(std::string(names::MainMenuScene), "");
  ASSERT_TRUE(g.start());
  g.until(0.05);
  auto* store = g.find<MainLevelManager>(names::MainLevelManager);
  ASSERT_TRUE(store);
  expectKindConsistent<GearBoxesUiDisplay, GearBoxesSelectMenu>(g, store->GearBoxes.size());
  expectKindConsistent<PedalsUiDisplay, PedalsSelectMenu>(g, store->Pedals.size());
  expectKindConsistent<SteeringWheelUiDisplay, SteeringWheelSelectMenu>(g, store->SteeringWheels.size());
  expectKindConsistent<StickerUiDisplay, StickerSelectMenu>(g, store->Stickers.size());
}

nlohmann::json paintTable(const std::string& templateName) {
  std::ifstream f(defaultContentDir() + "/templates/" + templateName + ".json");
  nlohmann::json doc = nlohmann::json::parse(f);
  // Stays null when the tree holds no such component; with several, the last one visited wins.
  nlohmann::json found;
  // A std::function, because walk has to call itself by name. Missing keys count as empty arrays,
  // so an object without children ends the recursion.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "CarColorMaterial") found = c;
    for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
  };
  walk(doc["root"]);
  return found;
}

TEST(GarageContent, TheMenuCarPaintsLikeThePlayerCar) {
  nlohmann::json player = paintTable("PlayerCar");
  // Without this check, two missing tables would compare as equal nulls.
  ASSERT_FALSE(player.is_null());
  // One color row for each sticker, as the sticker's number picks the row.
  EXPECT_EQ(player["_colors"].size(), std::size_t(MainLevelManager::kStickerCount));
  EXPECT_EQ(paintTable("MenuGarage"), player) << "run tools/make_garage_content.py";
}

}  // namespace
}  // namespace cr
