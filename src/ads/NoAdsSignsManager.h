#pragma once
// The markers that speak of adverts (the remove-ads sign, the "restart from checkpoint plays an
// ad" text): each time it is shown, hidden with the ad-free flag and shown without it.
#include "platform/core/Component.h"

namespace cr {

class MainLevelManager;

class NoAdsSignsManager : public Component {
 public:
  GameObject* _removeAddSign = nullptr;      // scene value
  GameObject* _checkpointAddText = nullptr;  // scene value

  void onEnable() override;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
