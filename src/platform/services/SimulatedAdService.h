#pragma once
// The ad service the game runs on: an ad network simulated in the process, with the flow of a real
// one. Requests are answered later, from poll(realDt) on the main thread, after a delay of real
// time; a full-screen advert plays for its length of real time while the game stands still, can
// be closed (skipped) once its close delay has passed and completes by itself at its end. What
// the player sees is drawn by an AdScreen the game installs (TestAdvertScreen); the screen calls
// closeAdvert(), clickAdvert() and clickBanner() for the player's taps.
//
// The mode says how the network behaves:
//   fill    initialisation succeeds, loads fill, banners load, shows play
//   nofill  loads and banner loads answer NO_FILL
//   fail    loads fill, every show fails (VIDEO_PLAYER_ERROR), banner loads fail
//   slow    like fill, but every answer takes settings.slowDelay (3 s)
// Without a reachable network (asked at each request) initialisation fails (INTERNAL_ERROR),
// loads fail (INITIALIZE_FAILED before a successful initialisation, TIMEOUT after one), shows fail
// (NO_CONNECTION) and banners do not load.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdScreen.h"
#include "platform/services/Ads.h"

namespace cr {

class Network;

enum class AdMode { Fill, NoFill, Fail, Slow };

// "fill", "nofill", "fail", "slow"; nullopt for anything else.
std::optional<AdMode> parseAdMode(std::string_view text);
const char* adModeName(AdMode mode);

// Seconds of real time.
struct SimulatedAdSettings {
  float answerDelay = 0.3f;        // loads and banner loads (fill, nofill, fail, offline)
  float initDelay = 0.2f;          // initialisation
  float slowDelay = 3.f;           // every answer in slow mode
  float interstitialLength = 8.f;  // how long a full-screen advert plays
  float rewardedLength = 15.f;     // ... of a rewarded unit (its id contains "Rewarded")
  float closeDelay = 5.f;          // the close button comes up this long after the start
};

class SimulatedAdService final : public AdService {
 public:
  // network: asked at every request; none means always reachable.
  explicit SimulatedAdService(AdMode mode = AdMode::Fill, Network* network = nullptr,
                              SimulatedAdSettings settings = {});
  ~SimulatedAdService() override;

  void initialize(const std::string& gameId, bool testMode, AdListener& listener) override;
  bool isInitialized() const override { return _initialized; }
  void load(const std::string& adUnit, AdListener& listener) override;
  void show(const std::string& adUnit, AdListener& listener) override;
  bool isLoaded(const std::string& adUnit) const override { return _loaded.count(adUnit) > 0; }

  void setBannerPosition(BannerPosition position) override;
  void loadBanner(const std::string& adUnit, BannerLoadCallbacks callbacks) override;
  void showBanner(const std::string& adUnit, BannerShowCallbacks callbacks) override;
  void hideBanner(bool destroy) override;

  void poll(float realDt) override;

  // The player's taps, from the screen. Answers follow at the next poll.
  // Closes the playing advert; it completes as SKIPPED before its end. False (nothing happens)
  // while no advert plays or its close button is not up yet.
  bool closeAdvert();
  // A tap on the playing advert: onShowClick.
  void clickAdvert();
  // A tap on the shown banner: its clicked callback.
  void clickBanner();

  // What draws the adverts; none: they play unseen. The screen must outlive its installation
  // (it removes itself with setScreen(nullptr)).
  void setScreen(AdScreen* screen);
  AdScreen* screen() const { return _screen; }

  // What reachability is asked from now on (none: always reachable).
  void setNetwork(Network* network) { _network = network; }
  AdMode mode() const { return _mode; }
  void setMode(AdMode mode) { _mode = mode; }
  bool testMode() const { return _testMode; }
  const std::string& gameId() const { return _gameId; }
  SimulatedAdSettings& settings() { return _settings; }
  // The advert on screen, if one plays.
  const AdvertState* playing() const { return _playing ? &_playing->state : nullptr; }
  bool bannerVisible() const { return _banner.visible; }
  BannerPosition bannerPosition() const { return _banner.position; }
  // Whether a unit counts as rewarded (longer, and the screen says the reward needs the end).
  static bool isRewardedUnit(std::string_view adUnit);

 private:
  struct Pending {
    double due = 0;         // service time, seconds
    uint64_t sequence = 0;  // answers due at the same moment keep their request order
    std::function<void()> deliver;
  };
  struct Playback {
    AdvertState state;
    std::weak_ptr<void> alive;
    AdListener* listener = nullptr;
    float elapsed = 0;
    bool closeRequested = false;
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    std::string loadedUnit;   // empty: none loaded
    std::string loadingUnit;  // a load on its way
    std::string wantedUnit;   // shown as soon as its load answers
    bool visible = false;
    BannerShowCallbacks callbacks;
  };

  bool online() const;
  float delay(float normal) const;
  void later(float seconds, std::function<void()> deliver);
  template <class F>
  void toListener(float seconds, AdListener& listener, F f);
  void startShow(const std::string& adUnit, AdListener& listener);
  void advancePlayback(float realDt);
  void finishPlayback(AdCompletion how);
  void bannerLoaded(const std::string& adUnit);
  void putBannerUp();
  void deliverDue();

  AdMode _mode;
  Network* _network;
  SimulatedAdSettings _settings;
  AdScreen* _screen = nullptr;
  double _now = 0;
  uint64_t _sequence = 0;
  std::vector<Pending> _pending;
  bool _initialized = false;
  bool _testMode = false;
  std::string _gameId;
  std::set<std::string> _loaded;
  bool _showPending = false;  // a show accepted, its start not yet delivered
  std::unique_ptr<Playback> _playing;
  Banner _banner;
};

}  // namespace cr
