#pragma once
// The prize advert of the menu: its button is offered (interactable) only while an advert of the
// unit is loaded. Watched to the end it opens the prize menu and loads the next advert; closed
// early it pays nothing and the button stays off until a later load completes.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class Button;

class RewardedAds : public Component, public AdListener {
 public:
  Button* _showAdButton = nullptr;  // scene value
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOSAdUnitId = "Rewarded_iOS";  // kept for the other platform's build; not read
  GameObject* _randomPrizeMenu = nullptr;     // scene value: the prize menu the advert pays with
  std::string _adUnitId;                      // always _androidAdUnitId
  bool IsLoaded = false;  // an advert of the unit is loaded and not yet shown (the reward timer reads it)

  void awake() override;
  void start() override;
  void onDestroy() override;

  void LoadAd();
  // The button's click handler (added in code once the first advert has loaded).
  void ShowAd();

  void onAdLoaded(const std::string& adUnit) override;
  void onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) override;
  void onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) override;
  void onShowComplete(const std::string& adUnit, AdCompletion completion) override;

 private:
  bool _handlerAdded = false;
};

}  // namespace cr
