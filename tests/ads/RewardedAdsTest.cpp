// The menu's prize advert and the ad service start-up that loads it.
#include "ads/RewardedAds.h"

#include <gtest/gtest.h>

#include "ads/AdsInitializer.h"
#include "ads/RewardedAdCounterManager.h"
#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "support/AdWorld.h"

using namespace cr;
using testutil::AdWorld;

namespace {

constexpr const char* kUnit = "Rewarded_Android";

struct PrizeWorld : AdWorld {
  RewardedAds* ad = nullptr;
  Button* button = nullptr;
  GameObject* prizeMenu = nullptr;
  int opened = 0;  // times the prize menu was shown

  PrizeWorld() {
    build = [this](World& w) {
      GameObject* b = w.createDetached("PrizeButton", nullptr);
      button = b->addComponent<Button>();
      prizeMenu = w.createDetached("RandomPrizeMenu", nullptr);
      prizeMenu->setActive(false);
      GameObject* o = w.createDetached("RewardedAds", nullptr);
      ad = o->addComponent<RewardedAds>();
      ad->_showAdButton = button;
      ad->_randomPrizeMenu = prizeMenu;
    };
  }
  // Closes the prize menu each time it opened, counting the openings.
  void watchPrizeMenu(int frames) {
    for (int i = 0; i < frames; ++i) {
      adFrame();
      if (prizeMenu->activeSelf()) {
        ++opened;
        prizeMenu->setActive(false);
      }
    }
  }
};

}  // namespace

TEST(RewardedAds, TheButtonIsOfferedOnceAnAdHasLoaded) {
  PrizeWorld w;
  w.world.loadSceneNow("Level");
  EXPECT_FALSE(w.button->interactable) << "off until an ad is there";
  w.adFrame();
  EXPECT_TRUE(w.button->interactable);
  EXPECT_TRUE(w.ad->IsLoaded);
  EXPECT_EQ(w.ads.loads, std::vector<std::string>{kUnit});
}

// An advert that loads while the prize cool-down runs waits for the cool-down's end: the button
// is not offered even for the one frame before the cool-down's next update.
TEST(RewardedAds, AnAdLoadedDuringTheCoolDownLeavesTheButtonOff) {
  PrizeWorld w;
  auto inner = w.build;
  RewardedAdCounterManager* coolDown = nullptr;
  w.build = [&](World& world) {
    inner(world);
    GameObject* o = world.createDetached(std::string(names::RewardedAdCounterManager), nullptr);
    coolDown = o->addComponent<RewardedAdCounterManager>();
    coolDown->RewardedAdButton = w.button;
  };
  w.world.loadSceneNow("Level");
  w.frame();  // starts: the load is requested, the cool-down reads its state
  ASSERT_TRUE(coolDown);
  coolDown->CounterDownActive = true;
  w.ads.poll(1.f / 60.f);  // the load answers after the frame, as in the game
  EXPECT_TRUE(w.ad->IsLoaded);
  EXPECT_FALSE(w.button->interactable);
}

TEST(RewardedAds, AnAdWatchedToTheEndOpensThePrizeMenuOnceAndLoadsTheNext) {
  struct Case {
    AdCompletion outcome;
    int opened, loads;
    bool buttonAfter;
  };
  const Case cases[] = {
      {AdCompletion::Completed, 1, 2, true},
      {AdCompletion::Skipped, 0, 1, false},
      {AdCompletion::Unknown, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(adCompletionName(c.outcome));
    PrizeWorld w;
    w.ads.outcome = c.outcome;
    w.ads.holdAds = true;
    w.open();
    w.button->press();
    EXPECT_FALSE(w.button->interactable);
    EXPECT_FALSE(w.ad->IsLoaded);
    w.adFrame();
    ASSERT_TRUE(w.ads.playing());
    w.button->press();  // not interactable: no second show
    w.ads.endAd();
    w.watchPrizeMenu(10);
    EXPECT_EQ(w.opened, c.opened);
    EXPECT_EQ(int(w.ads.loads.size()), c.loads);
    EXPECT_EQ(w.ads.shown.size(), 1u);
    EXPECT_EQ(w.button->interactable, c.buttonAfter) << "on again only once the next ad has loaded";
  }
}

TEST(RewardedAds, TheButtonShowsTheAdOnceHoweverManyLoadsCompleted) {
  PrizeWorld w;
  w.open();
  w.ad->LoadAd();
  w.adFrame();
  w.button->press();
  w.adFrame();
  EXPECT_EQ(w.ads.shown.size(), 1u);
}

// Callbacks for another unit (the interstitial's, say) reach every listener of a service that
// tells units apart only by name: they change nothing here.
TEST(RewardedAds, ACallbackForAnotherUnitChangesNothing) {
  PrizeWorld w;
  w.ads.available = false;
  w.open();
  w.ad->onAdLoaded("Interstitial_Android");
  EXPECT_FALSE(w.button->interactable);
  EXPECT_FALSE(w.ad->IsLoaded);
  w.ad->onShowComplete("Interstitial_Android", AdCompletion::Completed);
  EXPECT_FALSE(w.prizeMenu->activeSelf());
  EXPECT_EQ(w.ads.loads.size(), 1u);
}

TEST(AdsInitializer, InitialisesWithTheGameIdClearsTheLongRunFlagAndThenLoadsThePrizeAd) {
  for (bool initOk : {true, false}) {
    SCOPED_TRACE(initOk ? "initialised" : "initialisation failed");
    LogCapture log;
    PrizeWorld w;
    w.ads.initOk = initOk;
    w.prefs.setInt("InterstitialAd", 1);
    auto prize = w.build;
    w.build = [&w, prize](World& world) {
      prize(world);
      auto* init = world.createDetached("AdsInitializer", nullptr)->addComponent<AdsInitializer>();
      init->_androidGameId = "1111";
      init->_iOSGameId = "2222";
      init->_rewardedAds = w.ad;
    };
    w.open();
    EXPECT_EQ(w.ads.initializations, std::vector<std::string>{"1111"});
    EXPECT_EQ(w.prefs.getInt("InterstitialAd"), 0);
    w.adFrame();
    EXPECT_EQ(w.ads.loads.size(), initOk ? 2u : 1u) << "its own load before the first frame, one more when ready";
    EXPECT_EQ(log.contains("Ads initialization failed: INTERNAL_ERROR - scripted failure"), !initOk);
  }
}
