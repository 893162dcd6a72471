#include "ads/RewardedAdCounterManager.h"

#include <algorithm>

#include "ads/RewardedAds.h"
#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiWidgets.h"
#include "progress/AdPacing.h"

namespace cr {

namespace {

const Culture& cultureOf(World& w) { return w.services().culture ? *w.services().culture : Culture::invariant(); }

}  // namespace

void RewardedAdCounterManager::awake() {
  if (TimeRemaining == 0) TimeRemaining = kDefaultLength;
  if (TimeRemainingNext == 0) TimeRemainingNext = kDefaultLength;
  if (!RewardedAdButton) RewardedAdButton = findComponent<Button>(world(), names::RewardedAdButton);
  Preferences* p = world().services().prefs;
  if (p && !p->hasKey(keys::CounterDownActive)) {
    p->setInt(keys::CounterDownActive, 0);
    CounterDownActive = false;
  }
}

void RewardedAdCounterManager::start() {
  TimeCheckerOnStart();
  Preferences* p = world().services().prefs;
  if (p) AdPacing(*p).createForRewardTimer();
}

void RewardedAdCounterManager::TimeCheckerOnStart() {
  Preferences* p = world().services().prefs;
  Clock* clock = world().services().clock;
  if (!p || !clock) return log::error("RewardedAdCounterManager: no preference store or clock");
  const Culture& culture = cultureOf(world());
  const DateTime now = clock->nowLocal();
  if (!p->hasKey(keys::LastDate)) p->setString(keys::LastDate, culture.formatDateTime(now, "yyyyMMdd"));
  if (!p->hasKey(keys::CounterDownTime)) p->setString(keys::CounterDownTime, culture.formatDateTime(now));

  const std::string stored = p->getString(keys::CounterDownTime);
  const std::optional<DateTime> started = culture.parseDateTime(stored);
  if (!started) {
    // Written in another culture (the device's language or region changed) or damaged: the
    // elapsed time is unknown, so the cool-down counts as over and a readable time replaces it.
    log::warning("RewardedAdCounterManager: unreadable CounterDownTime '" + stored + "'; cool-down ended");
    p->setString(keys::CounterDownTime, culture.formatDateTime(now));
    p->setInt(keys::CounterDownActive, 0);
    TimeRemaining = 0;
  } else {
    // A clock set back makes the start lie in the future: that counts as just started, never
    // as a cool-down longer than its length.
    const double elapsed = std::max(0.0, secondsBetween(*started, now));
    if (elapsed < TimeRemainingNext) {
      TimeRemaining = TimeRemainingNext - float(elapsed);
    } else {
      CounterDownActive = false;
      TimeRemaining = 0;
      p->setInt(keys::CounterDownActive, 0);
    }
  }
  CounterDownActive = p->getInt(keys::CounterDownActive) == 1;
}

void RewardedAdCounterManager::update() {
  if (CounterDownActive) {
    if (RewardedAdButton) RewardedAdButton->setInteractable(false);
    TimeRemaining -= world().time().deltaTime;
  }
  if (TimeRemaining <= kEndThreshold) endCoolDown();
}

void RewardedAdCounterManager::endCoolDown() {
  CounterDownActive = false;
  if (Preferences* p = world().services().prefs) p->setInt(keys::CounterDownActive, 0);
  TimeRemaining = TimeRemainingNext;
  // Without a loaded advert the button stays off: the advert turns it on when one loads.
  if (RewardedAdButton && _rewardedAds && _rewardedAds->IsLoaded) RewardedAdButton->setInteractable(true);
}

void RewardedAdCounterManager::CounterDownStart() {
  Preferences* p = world().services().prefs;
  Clock* clock = world().services().clock;
  if (!p || !clock) return log::error("RewardedAdCounterManager: no preference store or clock");
  CounterDownActive = true;
  p->setInt(keys::CounterDownActive, 1);
  p->setString(keys::CounterDownTime, cultureOf(world()).formatDateTime(clock->nowLocal()));
  // The full length from now, as measuring against the time just stored would give.
  TimeRemaining = TimeRemainingNext;
}

void RewardedAdCounterManager::onApplicationFocus(bool focused) {
  if (focused) TimeCheckerOnStart();
}

}  // namespace cr
