#pragma once
// The cool-down of the prize advert: after CounterDownStart() the advert's button stays off for
// TimeRemainingNext seconds (300 by default). The start time is kept in the preferences as local
// date-time text ("CounterDownTime", in the device culture's general form) with the flag
// "CounterDownActive", so a cool-down keeps running while the app is closed: each start of the
// scene, and each return of the app's focus, measures it again against the clock.
#include "platform/core/Component.h"

namespace cr {

class Button;
class RewardedAds;

class RewardedAdCounterManager : public Component {
 public:
  static constexpr float kDefaultLength = 300.f;  // seconds, when the scene leaves a length at 0
  // The cool-down ends once this little is left (seconds), so a frame never shows "00:00".
  static constexpr float kEndThreshold = 0.1f;

  float TimeRemaining = 0;      // seconds left of the running cool-down
  float TimeRemainingNext = 0;  // seconds, the length of a cool-down
  bool CounterDownActive = false;
  Button* RewardedAdButton = nullptr;   // scene value, else the object "RewardedAdButton"
  RewardedAds* _rewardedAds = nullptr;  // scene value: read for IsLoaded when a cool-down ends

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  // Starts a cool-down now (the prize advert's button calls it).
  void CounterDownStart();
  // Measures the stored cool-down against the clock: time spent outside the app counts.
  void TimeCheckerOnStart();

 private:
  void endCoolDown();
};

}  // namespace cr
