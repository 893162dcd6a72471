#pragma once
// The rewarded advert that pays for a restart from the last checkpoint. Loaded before the first
// frame unless the game is ad-free (CheckpointAdInitializer loads it again once the service is
// ready); shown by the checkpoint button. Watched to the end or skipped, it restarts the level
// from the checkpoint; any other ending leaves the level as it is.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class ActualScene;
class MainLevelManager;

class CheckpointRewardAdd : public Component, public AdListener {
 public:
  std::string _androidAdUnitId = "Rewarded_Checkpoint1";
  std::string _iOSAdUnitId = "Rewarded_iOS";  // kept for the other platform's build; not read
  std::string _adUnitId;                      // always _androidAdUnitId
  bool IsLoaded = false;                      // an advert of the unit is loaded and not yet shown

  void awake() override;
  void start() override;

  void LoadAd();
  void ShowAd();

  void onAdLoaded(const std::string& adUnit) override;
  void onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) override;
  void onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) override;
  void onShowComplete(const std::string& adUnit, AdCompletion completion) override;

 private:
  ActualScene* _actualScene = nullptr;  // on "SceneManager"
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
