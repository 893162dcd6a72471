#pragma once
// Starts the ad service in the menu: on creation it initialises the service with this platform's
// game id and clears the long-run interstitial flag ("InterstitialAd" = 0: returning to the menu
// forgives a long level). Once the service is ready it loads the prize advert.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class RewardedAds;

class AdsInitializer : public Component, public AdListener {
 public:
  RewardedAds* _rewardedAds = nullptr;  // scene value: the prize advert to load
  std::string _androidGameId;           // scene value
  std::string _iOSGameId;               // scene value
  bool _testMode = true;
  std::string _gameId;  // the id in use

  void awake() override;
  void InitializeAds();

  void onInitializationComplete() override;
  void onInitializationFailed(AdInitError error, const std::string& message) override;
};

}  // namespace cr
