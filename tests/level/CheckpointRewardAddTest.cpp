// The checkpoint advert beside the checkpoint button, on a bare level: ad-free restarts, the load
// after the service start-up, and callbacks meant for other units.
#include "level/CheckpointRewardAdd.h"

#include <gtest/gtest.h>

#include "level/ActualScene.h"
#include "level/CheckpointAdInitializer.h"
#include "level/CheckpointManager.h"
#include "support/AdWorld.h"

using namespace cr;
using testutil::AdWorld;

namespace {

constexpr const char* kUnit = "Rewarded_Checkpoint1";

// The scene function builds the ad, its initializer and the manager, so ad and manager stay null
// until openLevel() has loaded LevelEasy3, and a later load points them at the new scene's
// components.
struct CheckpointAdWorld : AdWorld {
  CheckpointRewardAdd* ad = nullptr;
  CheckpointManager* manager = nullptr;

  CheckpointAdWorld() {
    world.setBuildOrder({"LevelEasy3"});
    scenes["LevelEasy3"] = [this, level = scenes["Level"]](World& w) {
      level(w);
      w.createDetached(std::string(names::SceneManager), nullptr)->addComponent<ActualScene>();
      GameObject* o = w.createDetached("CheckpointAds", nullptr);
      ad = o->addComponent<CheckpointRewardAdd>();
      auto* init = o->addComponent<CheckpointAdInitializer>();
      init->_androidGameId = "1111";
      init->_checkpointRewardAdd = ad;
      manager = w.createDetached(std::string(names::CheckpointManager), nullptr)->addComponent<CheckpointManager>();
      manager->_checkpointRewardAdd = ad;
    };
  }
  void openLevel() {
    world.loadSceneNow("LevelEasy3");
    // Two frames let the scripted service answer the start-up and then the load that follows it.
    adFrames(2);
  }
};

}  // namespace

TEST(CheckpointRewardAdd, AdFreeTheButtonRestartsAtOnceThoughTheAdIsStillLoadedOnceTheServiceIsReady) {
  CheckpointAdWorld w;
  w.store->AdsDisabled = true;
  w.openLevel();
  EXPECT_EQ(w.ads.initializations, std::vector<std::string>{"1111"});
  EXPECT_EQ(w.ads.loads, std::vector<std::string>{kUnit}) << "no load of its own, one after the start-up";
  EXPECT_TRUE(w.ad->IsLoaded);
  w.manager->CheckpointButton();
  EXPECT_TRUE(w.ads.shown.empty());
  EXPECT_TRUE(w.world.sceneLoadPending());
  EXPECT_TRUE(w.store->CheckpointUsed);
}

TEST(CheckpointRewardAdd, ACallbackForAnotherUnitChangesNothing) {
  CheckpointAdWorld w;
  // With no ad to be had, IsLoaded stays false by itself, so a true value below could only come
  // from the other unit's callback.
  w.ads.available = false;
  w.openLevel();
  w.ad->onAdLoaded("Rewarded_Android");
  EXPECT_FALSE(w.ad->IsLoaded);
  // Completed and Skipped both bring the restart when they come for the checkpoint's own unit, so
  // here the unit name alone has to hold them back.
  w.ad->onShowComplete("Interstitial_Android", AdCompletion::Completed);
  w.ad->onShowComplete("Rewarded_Android", AdCompletion::Skipped);
  EXPECT_FALSE(w.world.sceneLoadPending());
  EXPECT_FALSE(w.store->CheckpointUsed);
}
