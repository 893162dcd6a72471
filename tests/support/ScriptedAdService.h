#pragma once
// Test double of the ad service. Every answer waits for the next poll(). Loads fill while
// `available`; a show of a loaded unit starts, and ends at the next poll with `outcome` (or when
// the test calls endAd() first; with `holdAds` only endAd() ends it, however often the ad is
// polled); a show of a unit not loaded fails as not ready. Initialisation answers `initOk`.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Ads.h"

namespace cr::testutil {

struct ScriptedAdService final : AdService {
  bool available = true;
  bool initOk = true;
  AdCompletion outcome = AdCompletion::Completed;
  bool holdAds = false;
  bool failShows = false;                    // every show fails as a video player error
  std::vector<std::string> loads;            // units, in request order
  std::vector<std::string> shown;            // units whose show started, in order
  std::vector<std::string> initializations;  // game ids
  int bannerShows = 0;
  int bannerHides = 0;
  bool bannerVisible = false;
  BannerPosition bannerPosition = BannerPosition::BottomCenter;

  void initialize(const std::string& gameId, bool, AdListener& l) override {
    initializations.push_back(gameId);
    later(l, [this](AdListener& x) {
      if (initOk) {
        _initialized = true;
        x.onInitializationComplete();
      } else {
        x.onInitializationFailed(AdInitError::InternalError, "scripted failure");
      }
    });
  }
  bool isInitialized() const override { return _initialized; }
  void load(const std::string& unit, AdListener& l) override {
    loads.push_back(unit);
    later(l, [this, unit](AdListener& x) {
      if (!available) return x.onAdLoadFailed(unit, AdLoadError::NoFill, "scripted no fill");
      _loaded.insert(unit);
      x.onAdLoaded(unit);
    });
  }
  void show(const std::string& unit, AdListener& l) override {
    later(l, [this, unit](AdListener& x) {
      if (!_loaded.count(unit)) return x.onShowFailure(unit, AdShowError::NotReady, "scripted not ready");
      if (failShows) return x.onShowFailure(unit, AdShowError::VideoPlayerError, "scripted player error");
      _loaded.erase(unit);
      shown.push_back(unit);
      x.onShowStart(unit);
      std::weak_ptr<void> alive = x.lifetimeToken();
      AdListener* p = &x;
      _playing = [alive, p, unit](AdCompletion how) {
        if (!alive.expired()) p->onShowComplete(unit, how);
      };
    });
  }
  bool isLoaded(const std::string& unit) const override { return _loaded.count(unit) > 0; }
  void setBannerPosition(BannerPosition p) override { bannerPosition = p; }
  void loadBanner(const std::string&, BannerLoadCallbacks cb) override {
    if (cb.loaded) _pending.push_back(cb.loaded);
  }
  void showBanner(const std::string&, BannerShowCallbacks) override {
    ++bannerShows;
    bannerVisible = true;
  }
  void hideBanner(bool) override {
    ++bannerHides;
    bannerVisible = false;
  }
  void poll(float) override {
    if (!holdAds) endAd();
    std::vector<std::function<void()>> due;
    due.swap(_pending);
    for (auto& f : due) f();
  }
  // Ends the playing ad now with `outcome`.
  void endAd() {
    if (!_playing) return;
    auto done = std::move(_playing);
    _playing = nullptr;
    done(outcome);
  }
  bool playing() const { return bool(_playing); }
  // Makes a unit loaded without a request (an ad loaded in an earlier scene).
  void preload(const std::string& unit) { _loaded.insert(unit); }

 private:
  template <class F>
  void later(AdListener& l, F f) {
    std::weak_ptr<void> alive = l.lifetimeToken();
    AdListener* p = &l;
    _pending.push_back([alive, p, f] {
      if (!alive.expired()) f(*p);
    });
  }

  bool _initialized = false;
  std::set<std::string> _loaded;
  std::vector<std::function<void()>> _pending;
  std::function<void(AdCompletion)> _playing;
};

}  // namespace cr::testutil
