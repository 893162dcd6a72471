#pragma once
// The label on the prize advert's button: "Tap to Spin" while no cool-down runs, otherwise the
// time left as minutes and seconds ("04:59").
#include "game/FaultOnce.h"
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
  FaultOnce _missing;
  static constexpr int kIdle = -1;  // "Tap to Spin"
  int _shownSeconds = -2;           // whole seconds the label shows; -2: nothing written yet
};

}  // namespace cr
