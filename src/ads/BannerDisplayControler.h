#pragma once
// Keeps the banner up while its scene object is active: shown (loaded first) when enabled, hidden
// when disabled.
#include "platform/core/Component.h"

namespace cr {

class BannerAdd;

class BannerDisplayControler : public Component {
 public:
  BannerAdd* _bannerAdd = nullptr;  // scene value, else the banner on "BannerAddExample"

  void awake() override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace cr
