#pragma once
// The full-screen advert at the start of a scene. It is due when the restart counter
// "RestartsToAd" has run down to 0 or the level before ran long ("InterstitialAd" = 1), never
// with the ad-free flag. A due advert stops the game (time scale 0) while it plays; without a
// network the no-network notice stops it instead, until the player confirms. The game runs again
// at time scale 1 when the advert ends, fails to show, or its load fails while it holds the game.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class MainLevelManager;
class UiAdNoWebManager;

class InterstitialAd : public Component, public AdListener {
 public:
  std::string _androidAdUnitId = "Interstitial_Android";
  std::string _iOsAdUnitId = "Interstitial_iOS";
  std::string _adUnitId;   // the unit in use, by platform
  int32_t AdWillPlay = 0;  // "InterstitialAd" as it was before the first frame

  void awake() override;
  void start() override;

  void LoadAd();
  void ShowAd();

  void onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) override;
  void onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) override;
  void onShowComplete(const std::string& adUnit, AdCompletion completion) override;

 private:
  void resumeGame();

  UiAdNoWebManager* _uiAdNoWebManager = nullptr;  // on "UIAdNoWebConection"
  MainLevelManager* _mainLevelManager = nullptr;
  bool _holdsGame = false;  // ShowAd stopped the game and no answer has resumed it yet
};

}  // namespace cr
