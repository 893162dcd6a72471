/*
 * Hides the banner on every enable, through a reference settled once in awake().
 */
#include "ads/MainMenuBannerDisplay.h"

#include "ads/BannerAdd.h"

namespace cr {

void MainMenuBannerDisplay::awake() { _bannerAdd = findBannerAdd(world(), _bannerAdd); }

void MainMenuBannerDisplay::onEnable() {
  if (_bannerAdd) _bannerAdd->HideBannerAd();
}

}  // namespace cr
