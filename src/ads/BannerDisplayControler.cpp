#include "ads/BannerDisplayControler.h"

#include "ads/BannerAdd.h"

namespace cr {

void BannerDisplayControler::awake() { _bannerAdd = findBannerAdd(world(), _bannerAdd); }

void BannerDisplayControler::onEnable() {
  if (!_bannerAdd) return;
  _bannerAdd->LoadBanner();
  _bannerAdd->ShowBannerAd();
}

void BannerDisplayControler::onDisable() {
  // Also called while the scene unloads, when the banner object may already be gone.
  if (_bannerAdd && !_bannerAdd->destroyed()) _bannerAdd->HideBannerAd();
}

}  // namespace cr
