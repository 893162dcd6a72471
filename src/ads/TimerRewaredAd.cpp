/*
 * Polls the cool-down counter every frame and turns its remaining time into the button's label,
 * using references that awake() and start() look up where the scene left them empty.
 */
#include "ads/TimerRewaredAd.h"

#include <algorithm>
#include <cmath>

#include "ads/RewardedAdCounterManager.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void TimerRewaredAd::awake() {
  if (!_text) _text = gameObject().getComponent<Text>();
}

void TimerRewaredAd::start() {
  if (!_rewardedAdCounter)
    _rewardedAdCounter = findComponent<RewardedAdCounterManager>(world(), names::RewardedAdCounterManager);
}

void TimerRewaredAd::update() {
  if (!_missing.check(_text && _rewardedAdCounter,
                      [] { return "TimerRewaredAd: no label or no RewardedAdCounterManager"; }))
    return;
  // The label changes once a second at most: it is written only then, not every frame.
  const float left = std::max(0.f, _rewardedAdCounter->TimeRemaining);
  // Clamped at 0 above, a running count can never equal kIdle, which is -1.
  const int shown = _rewardedAdCounter->CounterDownActive ? int(std::floor(left)) : kIdle;
  if (shown == _shownSeconds) return;
  _shownSeconds = shown;
  if (shown == kIdle) {
    _text->text = "Tap to Spin";
    return;
  }
  const Culture* c = world().services().culture;
  // Both parts round down: 299.6 s gives 4 minutes and 59 seconds, "04:59".
  _text->text = (c ? *c : Culture::invariant())
                    .format("{0:00}:{1:00}", {int(std::floor(left / 60.f)), int(std::floor(std::fmod(left, 60.f)))});
}

}  // namespace cr
