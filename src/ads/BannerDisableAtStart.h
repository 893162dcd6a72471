#pragma once
// Makes sure a banner left over from the scene before is gone once a scene has started: hides it
// 0.01 s and 0.02 s of game time after the first frame, and once more about 4 s later unless the
// game is paused then (time scale not 1: a panel that may want the banner is up).
#include "platform/core/Component.h"

namespace cr {

class BannerAdd;

class BannerDisableAtStart : public Component {
 public:
  BannerAdd* _bannerAdd = nullptr;  // scene value, else the banner on "BannerAddExample"

  void awake() override;
  void start() override;

 private:
  Routine BannerHideAfterTime();
};

}  // namespace cr
