// The banner switches and the ad markers.
#include "ads/BannerAdd.h"

#include <gtest/gtest.h>

#include "ads/BannerDisableAtStart.h"
#include "ads/BannerDisplayControler.h"
#include "ads/MainMenuBannerDisplay.h"
#include "ads/NoAdsSignsManager.h"
#include "support/AdWorld.h"

using namespace cr;
using testutil::AdWorld;

namespace {

// The position is set while the object is still detached, so the TopRight that the first test
// reads back from the ad service comes from this component.
GameObject* bannerObject(World& w) {
  GameObject* b = w.createDetached(std::string(names::BannerAddExample), nullptr);
  b->addComponent<BannerAdd>()->_bannerPosition = BannerPosition::TopRight;
  return b;
}

}  // namespace

TEST(Banner, IsUpWhileADisplayControlerIsActiveAndDownForAMenuPanel) {
  AdWorld w;
  GameObject* panel = nullptr;
  GameObject* shop = nullptr;
  // Captures by reference because panel and shop get their objects only when open() runs this;
  // until then both are null.
  w.build = [&](World& world) {
    bannerObject(world);
    panel = world.createDetached("Panel", nullptr);
    // Inactive before the component is added, so the first activation is the test's own, after the
    // start state was checked.
    panel->setActive(false);
    panel->addComponent<BannerDisplayControler>();
    shop = world.createDetached("Shop", nullptr);
    shop->setActive(false);
    shop->addComponent<MainMenuBannerDisplay>();
  };
  w.open();
  EXPECT_EQ(w.ads.bannerPosition, BannerPosition::TopRight);
  EXPECT_FALSE(w.ads.bannerVisible) << "hidden at scene start";
  panel->setActive(true);
  EXPECT_TRUE(w.ads.bannerVisible);
  panel->setActive(false);
  EXPECT_FALSE(w.ads.bannerVisible);
  // Brings the banner up again first; with the panel closed, the final check would hold even if
  // the shop did nothing.
  panel->setActive(true);
  shop->setActive(true);
  EXPECT_FALSE(w.ads.bannerVisible);
}

// Hidden at the start, 0.01 s and 0.02 s later, and once more after 4 s unless the time scale is
// not 1 then (a panel slowed or stopped the game).
TEST(Banner, DisableAtStartSkipsItsLastHideWhenTheGameIsNotAtFullSpeed) {
  for (float scale : {1.f, 0.5f}) {
    SCOPED_TRACE(scale);
    AdWorld w;
    w.build = [](World& world) { bannerObject(world)->addComponent<BannerDisableAtStart>(); };
    w.open();
    w.adFrames(5);
    EXPECT_EQ(w.ads.bannerHides, 3) << "its own start, then 0.01 s and 0.02 s";
    w.world.time().timeScale = scale;
    // 540 frames are 9 s of real time. At scale 0.5 that is still 4.5 s of game time, past the 4 s
    // mark on either clock, so a missing fourth hide is due to the scale and not to a short run.
    w.adFrames(60 * 9);
    EXPECT_EQ(w.ads.bannerHides, scale == 1.f ? 4 : 3);
  }
}

TEST(NoAdsSignsManager, ShowsTheAdMarkersOnlyWithoutTheAdFreeFlag) {
  for (bool adFree : {false, true}) {
    SCOPED_TRACE(adFree ? "ad-free" : "with ads");
    AdWorld w;
    GameObject *sign = nullptr, *text = nullptr, *panel = nullptr;
    w.build = [&](World& world) {
      panel = world.createDetached("PausePanel", nullptr);
      panel->setActive(false);
      sign = world.createDetached("RemoveAdsSign", panel);
      text = world.createDetached("CheckpointAdText", panel);
      sign->setActive(!adFree);  // the opposite of what it should show
      text->setActive(!adFree);
      auto* m = panel->addComponent<NoAdsSignsManager>();
      m->_removeAddSign = sign;
      m->_checkpointAddText = text;
    };
    w.open();
    // The manager sits on a panel that is still inactive, so the flag is in place before the
    // activation below makes it set the markers.
    w.store->AdsDisabled = adFree;
    panel->setActive(true);
    EXPECT_EQ(sign->activeSelf(), !adFree);
    EXPECT_EQ(text->activeSelf(), !adFree);
  }
}
