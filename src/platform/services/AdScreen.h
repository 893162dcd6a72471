#pragma once
// What the simulated ad service asks the game to draw: the full-screen test advert with its
// countdown and close button, and the banner. The game's own UI implements it (the app installs
// one); without a screen the service still runs its adverts on time, only nothing is drawn.
#include <string>

#include "platform/services/Ads.h"

namespace cr {

struct AdvertState {
  std::string adUnit;
  bool rewarded = false;    // a rewarded unit: the reward needs the advert watched to the end
  float length = 0.f;       // seconds of real time the advert plays
  float secondsLeft = 0.f;  // until it ends by itself (completed)
  bool closeable = false;   // the close button is up; closing now ends it as skipped
  bool testMode = false;    // the service was initialised in test mode: the advert says so
};

class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // A show was accepted and its advert is on the way (a slow network takes seconds): the game
  // stands still meanwhile, so the screen says so. advertOpened or advertClosed follows.
  virtual void advertLoading(const std::string& /*adUnit*/) {}
  virtual void advertOpened(const AdvertState& state) = 0;
  virtual void advertUpdated(const AdvertState& state) = 0;  // every poll while it plays
  virtual void advertClosed() = 0;
  virtual void bannerShown(const std::string& adUnit, BannerPosition position) = 0;
  virtual void bannerHidden() = 0;
};

}  // namespace cr
