// The interstitial at a scene start: when it is due, what it does to the counters, and that the
// game never stays frozen after it.
#include "ads/InterstitialAd.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/AdWorld.h"

using namespace cr;
using testutil::AdWorld;

namespace {

constexpr const char* kUnit = "Interstitial_Android";

struct InterstitialWorld : AdWorld {
  InterstitialWorld() {
    build = [](World& w) { w.createDetached("InterstitialAd", nullptr)->addComponent<InterstitialAd>(); };
  }
  void counters(int restartsToAd, int interstitialAd) {
    prefs.setInt("RestartsToAd", restartsToAd);
    prefs.setInt("InterstitialAd", interstitialAd);
  }
};

}  // namespace

TEST(InterstitialAd, PlaysWhenTheCounterRunsOutOrTheLastLevelRanLongNeverAdFree) {
  struct Case {
    const char* what;
    int restartsToAd, interstitialAd;
    bool adFree, online;
    bool plays, notice;
    int restartsAfter, flagAfter;
  };
  const Case cases[] = {
      {"counter 1, flag 0: not due", 1, 0, false, true, false, false, 1, 0},
      {"counter 0: due", 0, 0, false, true, true, false, 6, 0},
      {"counter below 0: due", -2, 0, false, true, true, false, 6, 0},
      {"flag 1 with counter 5: due", 5, 1, false, true, true, false, 6, 0},
      {"ad-free, both reasons", 0, 1, true, true, false, false, 0, 1},
      {"due without network", 0, 1, false, false, false, true, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InterstitialWorld w;
    w.counters(c.restartsToAd, c.interstitialAd);
    w.store->AdsDisabled = c.adFree;
    w.network.online = c.online;
    w.open();
    EXPECT_EQ(w.ads.shown, c.plays ? std::vector<std::string>{kUnit} : std::vector<std::string>{});
    EXPECT_EQ(w.notice().activeSelf(), c.notice);
    EXPECT_EQ(w.timeScale(), c.plays || c.notice ? 0.f : 1.f) << "the game stands while the ad or notice is up";
    EXPECT_EQ(w.prefs.getInt("RestartsToAd"), c.restartsAfter);
    EXPECT_EQ(w.prefs.getInt("InterstitialAd"), c.flagAfter);
    EXPECT_EQ(w.ads.loads.empty(), c.adFree) << "an ad-free game loads no interstitial either";
  }
}

TEST(InterstitialAd, TheGameRunsAgainWhateverWayTheAdEnds) {
  struct Case {
    const char* what;
    AdCompletion outcome;
    bool fills, showFails;
    const char* logLine;  // written on the way, or nullptr
  };
  const Case cases[] = {
      {"watched", AdCompletion::Completed, true, false, nullptr},
      {"closed early", AdCompletion::Skipped, true, false, nullptr},
      {"ended unknown", AdCompletion::Unknown, true, false, nullptr},
      {"load failed (show not ready)", AdCompletion::Completed, false, false,
       "Error loading Ad Unit: Interstitial_Android - NO_FILL - scripted no fill"},
      {"show failed", AdCompletion::Completed, true, true,
       "Error showing Ad Unit Interstitial_Android: VIDEO_PLAYER_ERROR - scripted player error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    InterstitialWorld w;
    w.counters(0, 0);
    w.ads.outcome = c.outcome;
    w.ads.available = c.fills;
    w.ads.failShows = c.showFails;
    w.open();
    EXPECT_TRUE(log.contains("Showing Ad: Interstitial_Android"));
    w.adFrames(2);
    EXPECT_EQ(w.timeScale(), 1.f);
    EXPECT_EQ(w.prefs.getInt("RestartsToAd"), 6) << "the counters stay reset as for a played ad";
    if (c.logLine) {
      EXPECT_TRUE(log.contains(c.logLine));
    }
  }
}

// A load that fails late (a slow network) while the player has paused must not run the game on
// behind the pause panel: only the stop the interstitial made itself is lifted.
TEST(InterstitialAd, ALoadFailureOfAnAdThatIsNotDueLeavesAPauseAlone) {
  InterstitialWorld w;
  w.counters(3, 0);
  w.ads.available = false;
  w.world.loadSceneNow("Level");
  w.frame();
  w.world.time().timeScale = 0.f;  // the pause panel opened
  w.ads.poll(0);
  EXPECT_EQ(w.timeScale(), 0.f);
}

TEST(InterstitialAd, TheNoNetworkNoticeIsConfirmedAfterItsTimeInRealSeconds) {
  InterstitialWorld w;
  w.noticeButtonTime = 1.f;
  w.counters(0, 1);
  w.network.online = false;
  w.open();
  ASSERT_TRUE(w.notice().activeSelf());
  w.adFrames(40);  // 0.67 s of real time, none of game time
  EXPECT_FALSE(w.confirmButton().activeSelf());
  w.adFrames(30);
  ASSERT_TRUE(w.confirmButton().activeSelf());
  EXPECT_EQ(w.timeScale(), 0.f);
  w.confirmButton().getComponent<Button>()->press();
  EXPECT_FALSE(w.notice().activeSelf());
  EXPECT_EQ(w.timeScale(), 1.f);

  // The flag was kept: the next scene start is due again, and plays once the network is back.
  w.network.online = true;
  w.open();
  EXPECT_EQ(w.ads.shown, std::vector<std::string>{kUnit});
}
