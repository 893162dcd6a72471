#pragma once
// The label on the prize advert's button: "Tap to Spin" while no cool-down runs, otherwise the
// time left as minutes and seconds ("04:59").
#include "platform/core/Component.h"

namespace cr {

class Text;
class RewardedAdCounterManager;

class TimerRewaredAd : public Component {
 public:
  Text* _text = nullptr;                                   // scene value, else the label on this object
  RewardedAdCounterManager* _rewardedAdCounter = nullptr;  // scene value, else "RewardedAdCounterManager"

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool _missingLogged = false;
};

}  // namespace cr
