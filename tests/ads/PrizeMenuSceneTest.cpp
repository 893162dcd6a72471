// The prize advert's button, its cool-down and the prize menu as the real main menu wires them.
#include <gtest/gtest.h>

#include "ads/RandomPrizeMenu.h"
#include "ads/RewardedAdCounterManager.h"
#include "game/ObjectNames.h"
#include "platform/services/Clock.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "support/MenuGame.h"
#include "support/ScriptedAdService.h"

using namespace cr;

namespace {

struct Menu : test::MenuGame {
  testutil::ScriptedAdService ads;
  ManualClock clock{DateTime{2026, 12, 24, 9, 0, 0, 0}};

  Menu() : MenuGame("MainMenu1", "") {
    world().services().ads = &ads;
    world().services().clock = &clock;
    // A shown advert stays up until endAd(), which lets the test look at the cool-down while the
    // advert still plays.
    ads.holdAds = true;
  }
  // The ad service is polled after the frame, so a load or show requested during a frame is
  // answered once that frame is over.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->frame(1.f / 60.f);
      ads.poll(1.f / 60.f);
    }
  }
  Button* button(std::string_view name) { return find<Button>(name); }
};

}  // namespace

TEST(PrizeMenuScene, AWatchedAdvertStartsTheCoolDownAndOpensThePrizeMenuInPlaceOfTheMenu) {
  Menu m;
  ASSERT_TRUE(m.start());
  m.frames(3);
  Button* prize = m.button(names::RewardedAdButton);
  ASSERT_TRUE(prize);
  EXPECT_TRUE(prize->interactable) << "the prize advert loaded";
  Text* label = m.path(names::RewardedAdButton, "TimerLabel")->getComponent<Text>();
  EXPECT_EQ(label->text, "Tap to Spin");

  prize->press();
  m.frames(2);
  EXPECT_EQ(m.game->prefs().getInt("CounterDownActive"), 1);
  // The cool-down starts with the press, not with the end of the advert: two frames off 300 s
  // leave about 299.97 s, shown without the fraction.
  EXPECT_EQ(label->text, "04:59");
  EXPECT_FALSE(prize->interactable);

  m.ads.endAd();  // watched to the end
  m.frames(2);
  // find() passes over inactive objects, so it serves here as a check of what is open or hidden.
  GameObject* menu = m.world().find("PrizeMenu");
  ASSERT_TRUE(menu);
  EXPECT_FALSE(m.world().find("Canvas")) << "the menu's interface is hidden meanwhile";
  auto* store = m.find<MainLevelManager>(names::MainLevelManager);
  m.button("DrawButton")->press();
  // The second press must add nothing. The range below is checked on the whole balance, so it
  // relies on a start with no coins.
  m.button("DrawButton")->press();
  const int won = store->Coins;
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 19);

  m.button("CloseButton")->press();
  // Half a second: time for the next advert to load, but far less than the cool-down.
  m.frames(30);
  EXPECT_FALSE(m.world().find("PrizeMenu"));
  ASSERT_TRUE(m.world().find("Canvas"));
  EXPECT_FALSE(prize->interactable) << "still cooling down, though the next advert has loaded";
  EXPECT_EQ(store->Coins, won);
}
