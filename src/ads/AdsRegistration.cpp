// Registration of the adverts and rewards components: fields under the names scenes use, and the
// operations the menu's and the level's buttons call.
#include "ads/AdsInitializer.h"
#include "ads/BannerAdd.h"
#include "ads/BannerDisableAtStart.h"
#include "ads/BannerDisplayControler.h"
#include "ads/InterstitialAd.h"
#include "ads/MainMenuBannerDisplay.h"
#include "ads/NoAdsSignsManager.h"
#include "ads/PrizeInfo.h"
#include "ads/PrizeWheelArt.h"
#include "ads/RandomPrizeMenu.h"
#include "ads/RateUsManager.h"
#include "ads/RewardedAdCounterManager.h"
#include "ads/RewardedAds.h"
#include "ads/SpinningWheel.h"
#include "ads/TestAdvertScreen.h"
#include "ads/TimerRewaredAd.h"
#include "ads/UiAdNoWebButtonAfterTime.h"
#include "ads/UiAdNoWebManager.h"
#include "ads/YoutubeLink.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {

// Initialisation, banners, interstitials and the rewarded ads.
void registerAdComponents(ComponentRegistry& r) {
  // _gameId is registered beside its two sources but is a result: InitializeAds overwrites it with
  // one of them, so a value set in a scene has no effect on the id sent to the service.
  r.add<AdsInitializer>("AdsInitializer")
      .field("_rewardedAds", &AdsInitializer::_rewardedAds)
      .field("_androidGameId", &AdsInitializer::_androidGameId)
      .field("_iOSGameId", &AdsInitializer::_iOSGameId)
      .field("_testMode", &AdsInitializer::_testMode)
      .field("_gameId", &AdsInitializer::_gameId)
      .method("InitializeAds", &AdsInitializer::InitializeAds);
  // The position is declared with the range 0 to 6. _adUnitId is replaced by the Android unit in
  // start, but a value a scene puts there is used by a LoadBanner or ShowBannerAd call that comes
  // before start.
  r.add<BannerAdd>("BannerAdd")
      .field("_bannerPosition", &BannerAdd::_bannerPosition, FieldRange::between(0, 6))
      .field("_androidAdUnitId", &BannerAdd::_androidAdUnitId)
      .field("_iOSAdUnitId", &BannerAdd::_iOSAdUnitId)
      .field("_adUnitId", &BannerAdd::_adUnitId)
      .method("LoadBanner", &BannerAdd::LoadBanner)
      .method("ShowBannerAd", &BannerAdd::ShowBannerAd)
      .method("HideBannerAd", &BannerAdd::HideBannerAd);
  // This switch and the next two register only their banner reference. They offer no operations to
  // buttons: BannerDisplayControler, for one, acts from its enable and disable events.
  r.add<BannerDisplayControler>("BannerDisplayControler").field("_bannerAdd", &BannerDisplayControler::_bannerAdd);
  r.add<MainMenuBannerDisplay>("MainMenuBannerDisplay").field("_bannerAdd", &MainMenuBannerDisplay::_bannerAdd);
  // The two waits of 0.01 s and the one of 4 s are constants in the routine, so a scene cannot
  // tune them here.
  r.add<BannerDisableAtStart>("BannerDisableAtStart").field("_bannerAdd", &BannerDisableAtStart::_bannerAdd);
  // The iOS key is spelled _iOsAdUnitId here, while BannerAdd and RewardedAds use _iOSAdUnitId; a
  // scene must use the spelling of the component it sets. AdWillPlay is filled from the
  // preferences in start, and the two managers the advert works with are not fields because awake
  // looks them up by object name.
  r.add<InterstitialAd>("InterstitialAd")
      .field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId)
      .field("_iOsAdUnitId", &InterstitialAd::_iOsAdUnitId)
      .field("_adUnitId", &InterstitialAd::_adUnitId)
      .field("AdWillPlay", &InterstitialAd::AdWillPlay)
      .method("LoadAd", &InterstitialAd::LoadAd)
      .method("ShowAd", &InterstitialAd::ShowAd);
  // Registers fields only, so no button can call this component by name.
  r.add<NoAdsSignsManager>("NoAdsSignsManager")
      .field("_removeAddSign", &NoAdsSignsManager::_removeAddSign)
      .field("_checkpointAddText", &NoAdsSignsManager::_checkpointAddText);
  // LoadAd is offered to scenes as well as being called by AdsInitializer once the service is
  // ready, so a load can be requested from either side.
  r.add<RewardedAds>("RewardedAds")
      .field("_showAdButton", &RewardedAds::_showAdButton)
      .field("_androidAdUnitId", &RewardedAds::_androidAdUnitId)
      .field("_iOSAdUnitId", &RewardedAds::_iOSAdUnitId)
      .field("_randomPrizeMenu", &RewardedAds::_randomPrizeMenu)
      .field("_adUnitId", &RewardedAds::_adUnitId)
      .field("IsLoaded", &RewardedAds::IsLoaded)
      .method("LoadAd", &RewardedAds::LoadAd)
      .method("ShowAd", &RewardedAds::ShowAd);
  // ShowNoNetInfo is also called straight from InterstitialAd when an advert is due without a
  // network; that call does not go through the name registered here.
  r.add<UiAdNoWebManager>("UiAdNoWebManager")
      .field("_uINoWebConectionHolder", &UiAdNoWebManager::_uINoWebConectionHolder)
      .method("ShowNoNetInfo", &UiAdNoWebManager::ShowNoNetInfo)
      .method("CloseNoNetInfo", &UiAdNoWebManager::CloseNoNetInfo);
  // The declared range starts at 0, so a button with no inactive time is a valid setting and a
  // negative time is outside it.
  r.add<UiAdNoWebButtonAfterTime>("UiAdNoWebButtonAfterTime")
      .field("_confirmButton", &UiAdNoWebButtonAfterTime::_confirmButton)
      .field("_inactiveButtonTime", &UiAdNoWebButtonAfterTime::_inactiveButtonTime, FieldRange::atLeast(0));
  // The simulated service's adverts; the app installs it on a survivor object.
  r.add<TestAdvertScreen>("TestAdvertScreen")
      .field("advertSortingOrder", &TestAdvertScreen::advertSortingOrder)
      .field("bannerSortingOrder", &TestAdvertScreen::bannerSortingOrder);
}

// The reward timer, the prize menu and wheel (with the wheel's pictures), and the menu's links.
void registerRewardComponents(ComponentRegistry& r) {
  using Counter = RewardedAdCounterManager;
  // Counter only shortens the member pointers. The name scenes use is the string, which has to
  // stay RewardedAdCounterManager even if the alias changes. Both remaining times are declared as
  // 0 or more.
  r.add<Counter>("RewardedAdCounterManager")
      .field("TimeRemaining", &Counter::TimeRemaining, FieldRange::atLeast(0))
      .field("TimeRemainingNext", &Counter::TimeRemainingNext, FieldRange::atLeast(0))
      .field("CounterDownActive", &Counter::CounterDownActive)
      .field("RewardedAdButton", &Counter::RewardedAdButton)
      .field("_rewardedAds", &Counter::_rewardedAds)
      .method("CounterDownStart", &Counter::CounterDownStart)
      .method("TimeCheckerOnStart", &Counter::TimeCheckerOnStart);
  // The string is spelled exactly like the class, TimerRewaredAd; since scenes refer to the
  // string, renaming the class alone is harmless to them, and changing the string is not.
  r.add<TimerRewaredAd>("TimerRewaredAd")
      .field("_text", &TimerRewaredAd::_text)
      .field("_rewardedAdCounter", &TimerRewaredAd::_rewardedAdCounter);
  r.add<RandomPrizeMenu>("RandomPrizeMenu")
      .field("_drawAPrizeButton", &RandomPrizeMenu::_drawAPrizeButton)
      .field("_mainMenuUI", &RandomPrizeMenu::_mainMenuUI)
      .field("_car360", &RandomPrizeMenu::_car360)
      .field("_activeDraw", &RandomPrizeMenu::_activeDraw)
      .method("DrawAPrize", &RandomPrizeMenu::DrawAPrize);
  // Prize is registered together with the reference to PrizeInfo, and PrizeInfo registers one back
  // to the wheel, so a scene can link the two in both directions.
  r.add<SpinningWheel>("SpinningWheel")
      .field("Prize", &SpinningWheel::Prize)
      .field("_prizeInfo", &SpinningWheel::_prizeInfo)
      .method("SpinAWheel", &SpinningWheel::SpinAWheel);
  r.add<PrizeInfo>("PrizeInfo").field("_spinningWheel", &PrizeInfo::_spinningWheel).field("_text", &PrizeInfo::_text);
  // The store page address is a scene value, so it can change without touching the code;
  // YoutubeLink takes its address the same way.
  r.add<RateUsManager>("RateUsManager")
      .field("_rateUsButton", &RateUsManager::_rateUsButton)
      .field("_storePageUrl", &RateUsManager::_storePageUrl)
      .method("RateUs", &RateUsManager::RateUs);
  r.add<YoutubeLink>("YoutubeLink").field("_url", &YoutubeLink::_url).method("OpenURL", &YoutubeLink::OpenURL);
  // Takes no registry: the wheel's pictures are added by this separate call, not as part of a
  // component's entry above.
  addPrizeWheelSprites();
}

}  // namespace

// The single entry point for both groups. A component added to neither helper is not registered by
// this call, so scenes could not rely on it for that name.
void registerAdsComponents(ComponentRegistry& r) {
  registerAdComponents(r);
  registerRewardComponents(r);
}

}  // namespace cr
