#pragma once
// The banner advert, on the scene object "BannerAddExample": hidden at scene start, loaded, shown
// and hidden by the banner switches (BannerDisplayControler, MainMenuBannerDisplay,
// BannerDisableAtStart). The service draws it at _bannerPosition.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class BannerAdd : public Component {
 public:
  BannerPosition _bannerPosition = BannerPosition::BottomCenter;
  std::string _androidAdUnitId = "Banner_Android";
  std::string _iOSAdUnitId = "Banner_iOS";  // kept for the other platform's build; not read
  std::string _adUnitId;                    // the unit in use: always _androidAdUnitId

  void start() override;

  void LoadBanner();
  void ShowBannerAd();
  void HideBannerAd();

 private:
  // A switch enabled with the scene calls before this component's start: the unit is known then too.
  const std::string& unit() const { return _adUnitId.empty() ? _androidAdUnitId : _adUnitId; }
};

// The scene's banner: `set` when the scene gave one, else the one on "BannerAddExample".
BannerAdd* findBannerAdd(World& world, BannerAdd* set);

}  // namespace cr
