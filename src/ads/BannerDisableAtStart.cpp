/*
 * Runs its three hides in one routine, whose waits add up: 0.01, 0.02 and 4.02 s.
 */
#include "ads/BannerDisableAtStart.h"

#include "ads/BannerAdd.h"
#include "platform/core/World.h"

namespace cr {

void BannerDisableAtStart::awake() { _bannerAdd = findBannerAdd(world(), _bannerAdd); }

void BannerDisableAtStart::start() { startRoutine(BannerHideAfterTime()); }

Routine BannerDisableAtStart::BannerHideAfterTime() {
  co_await WaitSeconds{0.01};
  if (_bannerAdd) _bannerAdd->HideBannerAd();
  co_await WaitSeconds{0.01};
  if (_bannerAdd) _bannerAdd->HideBannerAd();
  co_await WaitSeconds{4.0};
  // An exact comparison, so a slowed game, at 0.5 say, skips this hide too.
  if (_bannerAdd && world().time().timeScale == 1.f) _bannerAdd->HideBannerAd();
}

}  // namespace cr
