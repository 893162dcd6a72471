/*
 * Runs a simulated advert service frame by frame and checks which callbacks its listeners get, in
 * which order and when, and what its screen is told. No test sleeps: the seconds handed to poll()
 * stand for the passing time. Recorder turns callbacks into lines of text, and pollUntil() polls
 * until a given number of lines is there, so that number counts from the recorder's creation. The
 * usual path is initialize, load, show, with polling between them; banners go a path of their own,
 * with plain function callbacks and an owner token.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Device.h"
#include "platform/services/SimulatedAdService.h"

namespace cr {
namespace {

constexpr float kFrame = 1.f / 60.f;
const std::string kInterstitial = "Interstitial_Android";
const std::string kRewarded = "Rewarded_Android";
const std::string kBanner = "Banner_Android";

// Every callback as one line ("loaded U", "loadFailed U NO_FILL", "complete U SKIPPED", ...).
struct Recorder : AdListener {
  std::vector<std::string> events;
  void onInitializationComplete() override { events.push_back("initialized"); }
  void onInitializationFailed(AdInitError e, const std::string&) override {
    events.push_back(std::string("initFailed ") + adErrorName(e));
  }
  void onAdLoaded(const std::string& u) override { events.push_back("loaded " + u); }
  void onAdLoadFailed(const std::string& u, AdLoadError e, const std::string&) override {
    events.push_back("loadFailed " + u + " " + adErrorName(e));
  }
  void onShowFailure(const std::string& u, AdShowError e, const std::string&) override {
    events.push_back("showFailed " + u + " " + adErrorName(e));
  }
  void onShowStart(const std::string& u) override { events.push_back("start " + u); }
  void onShowClick(const std::string& u) override { events.push_back("click " + u); }
  void onShowComplete(const std::string& u, AdCompletion c) override {
    events.push_back("complete " + u + " " + adCompletionName(c));
  }
  std::string last() const { return events.empty() ? "" : events.back(); }
};

// Logs openings, closings and banner changes, while updates of a running advert just replace
// `state`; calls.back() therefore stays the last change however long the advert plays.
struct RecordingScreen : AdScreen {
  std::vector<std::string> calls;
  AdvertState state;
  void advertOpened(const AdvertState& s) override {
    state = s;
    calls.push_back("opened " + s.adUnit);
  }
  void advertUpdated(const AdvertState& s) override { state = s; }
  void advertClosed() override { calls.push_back("closed"); }
  void bannerShown(const std::string& unit, BannerPosition p) override {
    calls.push_back("banner " + unit + " " + bannerPositionName(p));
  }
  void bannerHidden() override { calls.push_back("bannerHidden"); }
};

// Polls frame by frame until the recorder has n events or `seconds` of real time pass; returns
// the time it took.
float pollUntil(SimulatedAdService& ads, const Recorder& r, std::size_t n, float seconds = 20.f) {
  // Running out of time is not reported here: the loop ends, and the caller's check of last() then
  // sees the older event.
  float t = 0;
  while (r.events.size() < n && t < seconds) {
    ads.poll(kFrame);
    t += kFrame;
  }
  return t;
}

void pollFor(SimulatedAdService& ads, float seconds) {
  // The margin absorbs rounding in the float sum: if 60 steps of 1/60 came out just below 1, a
  // wait of one second would otherwise take a 61st poll.
  for (float t = 0; t < seconds - 1e-4f; t += kFrame) ads.poll(kFrame);
}

// Each mode, and offline: what initialisation, a load, a show of the loaded unit and a banner load
// answer, and when the load's answer comes.
TEST(SimulatedAdService, EachModeAnswersAsItsNetworkWould) {
  struct Case {
    AdMode mode;
    bool online;
    const char *init, *load, *show, *banner;
    float loadMin, loadMax;  // seconds of real time until the load's answer
  };
  // Fail differs from NoFill in where it breaks: the load succeeds and the show then fails. The
  // windows for Slow (2.5 to 3.5 s) and the other rows (0.2 to 0.5 s) do not overlap, so a wrong
  // delay is caught.
  const Case cases[] = {
      {AdMode::Fill, true, "initialized", "loaded U", "start U", "loaded", 0.2f, 0.5f},
      {AdMode::NoFill, true, "initialized", "loadFailed U NO_FILL", "showFailed U NOT_READY", "error", 0.2f, 0.5f},
      {AdMode::Fail, true, "initialized", "loaded U", "showFailed U VIDEO_PLAYER_ERROR", "error", 0.2f, 0.5f},
      {AdMode::Slow, true, "initialized", "loaded U", "start U", "loaded", 2.5f, 3.5f},
      {AdMode::Fill, false, "initFailed INTERNAL_ERROR", "loadFailed U INITIALIZE_FAILED", "showFailed U NO_CONNECTION",
       "error", 0.2f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(adModeName(c.mode)) + (c.online ? "" : " offline"));
    FakeNetwork net(c.online);
    SimulatedAdService ads(c.mode, &net);
    Recorder r;
    ads.initialize("1234567", true, r);
    pollUntil(ads, r, 1);
    ASSERT_EQ(r.last(), c.init);
    EXPECT_EQ(ads.isInitialized(), c.online);

    ads.load("U", r);
    float took = pollUntil(ads, r, 2);
    EXPECT_EQ(r.last(), c.load);
    EXPECT_GE(took, c.loadMin);
    EXPECT_LE(took, c.loadMax);

    ads.show("U", r);
    pollUntil(ads, r, 3);
    EXPECT_EQ(r.last(), c.show);
    EXPECT_FALSE(ads.isLoaded("U"));

    std::string banner;
    // The third member takes an owner's lifetime token; left empty, the callbacks are still made.
    ads.loadBanner(kBanner, {[&] { banner = "loaded"; }, [&](const std::string&) { banner = "error"; }, {}});
    pollFor(ads, 4.f);
    EXPECT_EQ(banner, c.banner);
  }
}

TEST(SimulatedAdService, ALoadAfterTheNetworkWentAwayTimesOut) {
  FakeNetwork net(true);
  SimulatedAdService ads(AdMode::Fill, &net);
  Recorder r;
  ads.initialize("1", true, r);
  pollUntil(ads, r, 1);
  // The service is already initialised, so this load fails with TIMEOUT and not with the
  // INITIALIZE_FAILED of a service that was offline from the start.
  net.online = false;
  ads.load(kRewarded, r);
  pollUntil(ads, r, 2);
  EXPECT_EQ(r.last(), "loadFailed " + kRewarded + " TIMEOUT");
}

// A full-screen advert plays its length of real time; closing it once the close button is up
// ends it as skipped, watching to the end completes it. Rewarded units play longer.
TEST(SimulatedAdService, AnAdvertClosedEarlyIsSkippedAndOneWatchedToTheEndCompletes) {
  struct Case {
    std::string unit;
    float closeAt;  // seconds after the start; < 0: never closed
    const char* completion;
    float endsAt;
  };
  // An interstitial lasts 8 s and a rewarded advert 15 s. Closing the rewarded one at 14 s, a
  // second before its end, still counts as skipped.
  const Case cases[] = {
      {kInterstitial, -1, "COMPLETED", 8.f},
      {kInterstitial, 5.5f, "SKIPPED", 5.5f},
      {kRewarded, -1, "COMPLETED", 15.f},
      {kRewarded, 14.f, "SKIPPED", 14.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit + " closed at " + std::to_string(c.closeAt));
    SimulatedAdService ads;
    RecordingScreen screen;
    ads.setScreen(&screen);
    Recorder r;
    ads.initialize("1", true, r);
    ads.load(c.unit, r);
    // Lines are counted from the start: 1 initialized, 2 loaded, 3 start; the loop further down
    // waits for the fourth, complete.
    pollUntil(ads, r, 2);
    ads.show(c.unit, r);
    pollUntil(ads, r, 3);
    ASSERT_EQ(r.last(), "start " + c.unit);
    EXPECT_EQ(screen.calls.back(), "opened " + c.unit);
    EXPECT_EQ(screen.state.rewarded, c.unit == kRewarded);
    EXPECT_TRUE(screen.state.testMode);

    pollFor(ads, 4.9f);
    EXPECT_FALSE(screen.state.closeable);
    // This refused close must leave the advert playing, or the end times checked below would not
    // be reached.
    EXPECT_FALSE(ads.closeAdvert()) << "no close button before 5 s";
    float t = 4.9f;
    bool closed = false;
    while (r.events.size() < 4 && t < 20.f) {
      // t is a float sum and may sit just under closeAt on the right frame; the 1e-3 keeps the
      // close from slipping one frame. For 5.5 s the close is made at about t = 5.5 and the
      // following poll brings the completion, so t ends one frame later, inside the tolerance.
      if (c.closeAt >= 0 && !closed && t >= c.closeAt - 1e-3f) {
        EXPECT_TRUE(screen.state.closeable);
        EXPECT_TRUE(ads.closeAdvert());
        closed = true;
      }
      ads.poll(kFrame);
      t += kFrame;
    }
    EXPECT_EQ(r.last(), "complete " + c.unit + " " + c.completion);
    EXPECT_NEAR(t, c.endsAt, 2 * kFrame);
    EXPECT_EQ(screen.calls.back(), "closed");
    EXPECT_EQ(ads.playing(), nullptr);
  }
}

TEST(SimulatedAdService, TheCountdownAndClickFollowThePlayback) {
  SimulatedAdService ads;
  RecordingScreen screen;
  ads.setScreen(&screen);
  Recorder r;
  // Nothing was initialised here, and the load is still answered, so the load is event 1.
  ads.load(kInterstitial, r);
  pollUntil(ads, r, 1);
  ads.show(kInterstitial, r);
  pollUntil(ads, r, 2);
  pollFor(ads, 3.f);
  EXPECT_NEAR(screen.state.secondsLeft, 5.f, 2 * kFrame);
  ads.clickAdvert();
  EXPECT_EQ(r.last(), "start " + kInterstitial) << "the click answers at the next poll";
  ads.poll(kFrame);
  EXPECT_EQ(r.last(), "click " + kInterstitial);
}

TEST(SimulatedAdService, OnlyALoadedUnitShowsAndOnlyOneAtATime) {
  SimulatedAdService ads;
  Recorder a, b;
  ads.show(kInterstitial, a);
  pollUntil(ads, a, 1);
  EXPECT_EQ(a.last(), "showFailed " + kInterstitial + " NOT_READY");

  ads.load(kInterstitial, a);
  ads.load(kRewarded, b);
  pollUntil(ads, b, 1);
  ASSERT_TRUE(ads.isLoaded(kInterstitial) && ads.isLoaded(kRewarded));
  ads.show(kInterstitial, a);
  EXPECT_FALSE(ads.isLoaded(kInterstitial)) << "a shown unit is used up at once";
  ads.show(kRewarded, b);  // before the first one has even started
  pollUntil(ads, b, 2);
  EXPECT_EQ(b.last(), "showFailed " + kRewarded + " ALREADY_SHOWING");
  EXPECT_TRUE(ads.isLoaded(kRewarded)) << "a refused show keeps the fill";

  // For `a` the lines are showFailed, loaded, start and complete.
  pollUntil(ads, a, 4);  // the first one plays to its end
  EXPECT_EQ(a.last(), "complete " + kInterstitial + " COMPLETED");
  ads.show(kInterstitial, a);
  pollUntil(ads, a, 5);
  EXPECT_EQ(a.last(), "showFailed " + kInterstitial + " NOT_READY");
}

// A listener that asks again from inside a callback still hears nothing before a later poll, and
// nothing ever answers inside the request, even with no delay at all.
TEST(SimulatedAdService, NoAnswerArrivesInsideTheCallThatAskedForIt) {
  SimulatedAdSettings instant;
  instant.answerDelay = instant.initDelay = 0;
  SimulatedAdService ads(AdMode::Fill, nullptr, instant);
  // Each load answer asks for another load. With no delay, a service that answered new requests
  // within the same poll would never return from poll(0).
  struct Reloader : Recorder {
    SimulatedAdService* ads = nullptr;
    void onAdLoaded(const std::string& u) override {
      Recorder::onAdLoaded(u);
      ads->load(u, *this);
    }
  } r;
  r.ads = &ads;
  ads.initialize("1", true, r);
  ads.load(kRewarded, r);
  ads.show("nothing", r);
  EXPECT_TRUE(r.events.empty());
  ads.poll(0);
  EXPECT_EQ(r.events, (std::vector<std::string>{"initialized", "loaded " + kRewarded, "showFailed nothing NOT_READY"}));
  ads.poll(0);
  EXPECT_EQ(r.events.size(), 4u) << "the reload answers one poll later";
}

// A listener destroyed before its answer (its scene was unloaded) is skipped; the fill it asked
// for stays, and an advert it started plays on to its end.
TEST(SimulatedAdService, AnswersToADestroyedListenerAreDropped) {
  SimulatedAdService ads;
  RecordingScreen screen;
  ads.setScreen(&screen);
  // On the heap, so that the test can destroy the listener between its request and the answer.
  auto gone = std::make_unique<Recorder>();
  ads.load(kRewarded, *gone);
  gone.reset();
  pollFor(ads, 1.f);
  EXPECT_TRUE(ads.isLoaded(kRewarded));

  auto viewer = std::make_unique<Recorder>();
  ads.show(kRewarded, *viewer);
  pollUntil(ads, *viewer, 1);
  viewer.reset();
  pollFor(ads, 16.f);
  EXPECT_EQ(ads.playing(), nullptr);
  EXPECT_EQ(screen.calls.back(), "closed");
}

TEST(SimulatedAdService, TheBannerShowsOnceLoadedWhereItWasPlacedAndHides) {
  SimulatedAdService ads;
  RecordingScreen screen;
  ads.setScreen(&screen);
  std::vector<std::string> cb;
  BannerShowCallbacks show{
      [&] { cb.push_back("clicked"); }, [&] { cb.push_back("shown"); }, [&] { cb.push_back("hidden"); }, {}};
  // This early call adds no line of its own: the list at the end has one "shown" after "loaded",
  // though the banner was asked for twice by then.
  ads.showBanner(kBanner, show);
  pollFor(ads, 1.f);
  EXPECT_FALSE(ads.bannerVisible()) << "nothing to show before a load";

  ads.setBannerPosition(BannerPosition::TopRight);
  ads.loadBanner(kBanner, {[&] { cb.push_back("loaded"); }, nullptr, {}});
  ads.showBanner(kBanner, show);  // the usual pair: it waits for the load
  EXPECT_FALSE(ads.bannerVisible());
  pollFor(ads, 1.f);
  EXPECT_TRUE(ads.bannerVisible());
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"banner " + kBanner + " TOP_RIGHT"}));
  // Moving a visible banner reaches the screen as another bannerShown with the new place; the
  // owner hears no second "shown" for it.
  ads.setBannerPosition(BannerPosition::BottomCenter);
  EXPECT_EQ(screen.calls.back(), "banner " + kBanner + " BOTTOM_CENTER");
  ads.clickBanner();
  ads.hideBanner(false);
  ads.hideBanner(false);  // hiding a hidden banner says nothing
  EXPECT_EQ(screen.calls.back(), "bannerHidden");
  ads.showBanner(kBanner, show);  // still loaded: up again at once
  EXPECT_TRUE(ads.bannerVisible());
  ads.poll(kFrame);
  EXPECT_EQ(cb, (std::vector<std::string>{"loaded", "shown", "clicked", "hidden", "shown"}));

  // `true` gives the loaded banner up as well, unlike the two calls above that only hide it.
  ads.hideBanner(true);
  ads.showBanner(kBanner, show);
  EXPECT_FALSE(ads.bannerVisible()) << "a destroyed banner needs a new load";
}

TEST(SimulatedAdService, BannerCallbacksOfAGoneOwnerAreDropped) {
  SimulatedAdService ads(AdMode::NoFill);
  bool called = false;
  {
    // The owner dies with this block, before the first poll; `called` lives outside it so that a
    // late callback could still be noticed.
    Recorder owner;
    ads.loadBanner(kBanner, {nullptr, [&](const std::string&) { called = true; }, owner.lifetimeToken()});
  }
  pollFor(ads, 1.f);
  EXPECT_FALSE(called);
}

TEST(SimulatedAdService, ModesReadFromTheirNames) {
  for (AdMode m : {AdMode::Fill, AdMode::NoFill, AdMode::Fail, AdMode::Slow}) EXPECT_EQ(parseAdMode(adModeName(m)), m);
  // The names are matched exactly: the enumerator's own spelling is not one of them, and an
  // unknown name gives nullopt, not a default mode.
  EXPECT_EQ(parseAdMode("Fill"), std::nullopt);
  EXPECT_EQ(parseAdMode(""), std::nullopt);
}

}  // namespace
}  // namespace cr
