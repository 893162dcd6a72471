#pragma once
// Takes the banner off the screen each time its scene object is shown (menu panels that the
// banner would cover).
#include "platform/core/Component.h"

namespace cr {

class BannerAdd;

class MainMenuBannerDisplay : public Component {
 public:
  BannerAdd* _bannerAdd = nullptr;  // scene value, else the banner on "BannerAddExample"

  void awake() override;
  void onEnable() override;
};

}  // namespace cr
