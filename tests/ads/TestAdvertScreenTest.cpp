// The test advert in the real game: it covers the menu and takes its touches while it plays, counts
// down, offers the close button only once the advert may be closed, and the banner sits where it
// was placed.
#include "ads/TestAdvertScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ObjectNames.h"
#include "platform/services/Device.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "support/AfterMenuPrefs.h"
#include "support/MenuGame.h"

namespace cr {
namespace {

const std::string kRewarded = "Rewarded_Android";
const std::string kInterstitial = "Interstitial_Android";

struct Viewer : AdListener {
  std::vector<std::string> events;
  SimulatedAdService* ads = nullptr;
  void onAdLoaded(const std::string& u) override { ads->show(u, *this); }
  void onShowStart(const std::string& u) override { events.push_back("start " + u); }
  void onShowClick(const std::string& u) override { events.push_back("click " + u); }
  void onShowComplete(const std::string& u, AdCompletion c) override {
    events.push_back("complete " + u + " " + adCompletionName(c));
  }
};

// The menu with the game's own ad service on a reachable network; the advert of `unit` is
// requested (initialised in test mode, loaded, then shown) as the menu starts.
struct AdvertGame : test::MenuGame {
  FakeNetwork network{true};
  Viewer viewer;
  explicit AdvertGame(const std::string& script, const std::string& scene = "MainMenu1") : MenuGame(scene, script) {
    testutil::seedAfterMenuPrefs(game->prefs());
    game->ads().setNetwork(&network);
    viewer.ads = &game->ads();
  }
  void play(const std::string& unit) {
    EXPECT_TRUE(start());
    game->ads().initialize("1234567", true, viewer);
    game->ads().load(unit, viewer);
  }
  TestAdvertScreen& screen() {
    auto* s = world().findObjectOfType<TestAdvertScreen>();
    if (!s) throw std::runtime_error("no advert screen");
    return *s;
  }
  bool advertUp() { return screen().advertCanvas()->activeSelf(); }
};

TEST(TestAdvertScreen, ARewardedAdvertCoversTheMenuAndClosesEarlyAsSkipped) {
  // 3 s: a tap on the menu's Settings button and one on the advert; 6.5 s: the close button.
  AdvertGame g("3.0 click @SettingsButton\n3.2 click @AdvertProductCard\n6.5 click @AdvertCloseButton\n");
  g.play(kRewarded);
  g.until(1.0);
  ASSERT_TRUE(g.advertUp());
  EXPECT_EQ(g.viewer.events, std::vector<std::string>{"start " + kRewarded});
  EXPECT_EQ(g.screen().countdownText(), "15");
  EXPECT_TRUE(g.screen().rewardLineShown());
  EXPECT_FALSE(g.screen().closeButton()->gameObject().activeSelf()) << "no close button before 5 s";

  g.until(4.0);
  GameObject* settings = g.world().find(names::SettingsPanel);
  EXPECT_TRUE(!settings || !settings->activeInHierarchy()) << "the tap on the menu below reached it";
  EXPECT_EQ(g.viewer.events.back(), "click " + kRewarded);
  EXPECT_EQ(g.screen().countdownText(), "12");

  g.until(6.0);
  EXPECT_TRUE(g.screen().closeButton()->gameObject().activeSelf());
  g.until(7.0);
  EXPECT_EQ(g.viewer.events.back(), "complete " + kRewarded + " SKIPPED");
  EXPECT_FALSE(g.advertUp());
}

TEST(TestAdvertScreen, AnInterstitialWatchedToTheEndCompletesAndTakesItsCanvasAway) {
  AdvertGame g("");
  g.play(kInterstitial);
  g.until(1.0);
  ASSERT_TRUE(g.advertUp());
  EXPECT_FALSE(g.screen().rewardLineShown());
  // Above every canvas of the scene, and a tap on any of the menu's buttons reaches the advert.
  const int advertOrder = g.screen().advertCanvas()->getComponent<Canvas>()->sortingOrder;
  for (Canvas* c : g.world().findObjectsOfType<Canvas>())
    EXPECT_TRUE(&c->gameObject() == g.screen().advertCanvas() || c->sortingOrder < advertOrder)
        << c->gameObject().name();
  int menuButtons = 0;
  for (Button* b : g.world().findObjectsOfType<Button>()) {
    if (b->gameObject().survivesLoads()) continue;
    ++menuButtons;
    Vec2 centre = b->gameObject().getComponent<RectTransform>()->screenRect().center();
    GameObject* hit = g.world().system<EventSystem>()->raycast(g.world(), centre);
    EXPECT_TRUE(!hit || hit->survivesLoads()) << "a tap reached " << hit->name();
  }
  EXPECT_GT(menuButtons, 3);
  g.until(8.2);
  EXPECT_TRUE(g.advertUp());
  g.until(9.5);
  EXPECT_EQ(g.viewer.events.back(), "complete " + kInterstitial + " COMPLETED");
  EXPECT_FALSE(g.advertUp());
}

// Escape while the advert plays is the advert's: before the close button is up it does nothing
// (the level's pause panel stays shut), afterwards it closes the advert as skipped.
TEST(TestAdvertScreen, BackDuringAnAdvertNeverReachesTheLevelBelow) {
  AdvertGame g("2.0 key press escape\n7.0 key press escape\n", "LevelEasy1");
  g.play(kInterstitial);
  g.until(3.0);
  ASSERT_TRUE(g.advertUp());
  GameObject* pause = g.world().find(names::PausePanel);
  EXPECT_TRUE(!pause || !pause->activeInHierarchy()) << "Escape opened the pause panel under the advert";
  g.until(7.5);
  EXPECT_FALSE(g.advertUp());
  EXPECT_EQ(g.viewer.events.back(), "complete " + kInterstitial + " SKIPPED");
  pause = g.world().find(names::PausePanel);
  EXPECT_TRUE(!pause || !pause->activeInHierarchy()) << "the Escape that closed the advert paused the level";
}

// A slow network: the game stands still from the show request until the advert arrives, and the
// screen says so instead of looking frozen; Escape meanwhile does not pause the level below.
TEST(TestAdvertScreen, ASlowAdvertSaysItIsLoading) {
  AdvertGame g("5.0 key press escape\n", "LevelEasy1");
  g.game->ads().setMode(AdMode::Slow);
  g.play(kInterstitial);
  g.until(3.5);  // initialised and loaded (3 s each, in parallel); the show asked for at once
  ASSERT_FALSE(g.advertUp());
  EXPECT_TRUE(g.screen().loadingCanvas()->activeSelf());
  g.until(5.5);
  GameObject* pause = g.world().find(names::PausePanel);
  EXPECT_TRUE(!pause || !pause->activeInHierarchy()) << "Escape opened the pause panel under the loading card";
  g.until(7.0);
  EXPECT_TRUE(g.advertUp());
  EXPECT_FALSE(g.screen().loadingCanvas()->activeSelf());
}

TEST(TestAdvertScreen, TheBannerIsA728By90StripAtItsPosition) {
  AdvertGame g("1.5 click @TestBanner\n");
  EXPECT_TRUE(g.start());
  g.until(0.1);  // past the scene's own banner switches, which hide it as the menu starts
  SimulatedAdService& ads = g.game->ads();
  bool clicked = false;
  ads.setBannerPosition(BannerPosition::TopLeft);
  ads.loadBanner("Banner_Android", {});
  ads.showBanner("Banner_Android", {[&] { clicked = true; }, nullptr, nullptr, {}});
  g.until(1.0);
  ASSERT_TRUE(g.screen().bannerCanvas()->activeSelf());
  auto* rt = g.screen().banner()->gameObject().getComponent<RectTransform>();
  const float scale = g.screen().bannerCanvas()->getComponent<Canvas>()->scaleFactor();
  ScreenRect r = rt->screenRect();
  EXPECT_NEAR(r.x, 0, 0.5f);
  EXPECT_NEAR(r.y + r.h, float(g.world().screen().height), 0.5f);
  EXPECT_NEAR(r.w, 728 * scale, 0.5f);
  EXPECT_NEAR(r.h, 90 * scale, 0.5f);

  ads.setBannerPosition(BannerPosition::BottomCenter);
  r = rt->screenRect();
  EXPECT_NEAR(r.center().x, float(g.world().screen().width) / 2, 0.5f);
  EXPECT_NEAR(r.y, 0, 0.5f);
  g.until(2.0);
  EXPECT_TRUE(clicked);
  ads.hideBanner(false);
  EXPECT_FALSE(g.screen().bannerCanvas()->activeSelf());
}

}  // namespace
}  // namespace cr
