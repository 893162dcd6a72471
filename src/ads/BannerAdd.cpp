/*
 * Turns the banner switches' calls into requests to the ad service. The service is looked up anew
 * in each call, so its absence costs a logged error and nothing else.
 */
#include "ads/BannerAdd.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"

namespace cr {

BannerAdd* findBannerAdd(World& world, BannerAdd* set) {
  if (set) return set;
  BannerAdd* b = findComponent<BannerAdd>(world, names::BannerAddExample);
  // Null is still returned after this line, so callers must check the result before using it.
  if (!b) log::error("No BannerAdd on \"" + std::string(names::BannerAddExample) + "\"");
  return b;
}

void BannerAdd::start() {
  _adUnitId = _androidAdUnitId;
  AdService* ads = world().services().ads;
  if (!ads) return log::error("BannerAdd: no ad service");
  ads->setBannerPosition(_bannerPosition);
  ads->hideBanner(false);
}

void BannerAdd::LoadBanner() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("BannerAdd: no ad service");
  BannerLoadCallbacks cb;
  // Empty because a finished load does not show the banner; callers ask for that separately
  // through ShowBannerAd.
  cb.loaded = [] {};
  cb.error = [](const std::string& message) { log::warning("Banner Error: " + message); };
  ads->loadBanner(unit(), std::move(cb));
}

void BannerAdd::ShowBannerAd() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("BannerAdd: no ad service");
  ads->showBanner(unit(), BannerShowCallbacks{});
}

void BannerAdd::HideBannerAd() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("BannerAdd: no ad service");
  ads->hideBanner(false);  // hidden, not destroyed: it can be shown again
}

}  // namespace cr
