#pragma once
// Starts the ad service in a level (a level may be the first scene of a run) and, once it is
// ready, loads the checkpoint advert, also when the game is ad-free.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

namespace cr {

class CheckpointRewardAdd;

class CheckpointAdInitializer : public Component, public AdListener {
 public:
  CheckpointRewardAdd* _checkpointRewardAdd = nullptr;  // scene value
  std::string _androidGameId;                           // scene value
  std::string _iOSGameId;                               // scene value
  bool _testMode = true;
  std::string _gameId;  // the id in use

  void awake() override;
  void InitializeAds();

  void onInitializationComplete() override;
  void onInitializationFailed(AdInitError error, const std::string& message) override;
};

}  // namespace cr
