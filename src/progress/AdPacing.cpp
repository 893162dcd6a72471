/*
 * Turns each reported event into a write to the preference store and answers from what is stored
 * there, keeping no count in the object itself. Level starts lower the counter, and a shown or
 * missed advert sets it anew. The due test reads the counter afresh but takes the long-run flag as
 * an argument.
 */
#include "progress/AdPacing.h"

#include "game/PrefKeys.h"
#include "platform/services/Prefs.h"

namespace cr {

namespace {
// The counter may run below 0 with every start; it wraps at the bottom as a 32-bit integer would.
int32_t minusOne(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) - 1u); }
}  // namespace

void AdPacing::checkAtStartup() {
  // A counter of 10 created by the reward timer also exceeds 6, so a later start-up check turns it
  // into 3; zero and negative counts pass unchanged.
  if (!_prefs.hasKey(keys::RestartsToAd) || _prefs.getInt(keys::RestartsToAd) > kMostStarts)
    _prefs.setInt(keys::RestartsToAd, kStartsFirstRun);
  if (!_prefs.hasKey(keys::InterstitialAd)) _prefs.setInt(keys::InterstitialAd, 1);
}

void AdPacing::createForRewardTimer() {
  if (!_prefs.hasKey(keys::RestartsToAd)) _prefs.setInt(keys::RestartsToAd, kStartsRewardTimer);
}

void AdPacing::serviceStarted() { _prefs.setInt(keys::InterstitialAd, 0); }

void AdPacing::levelRanLong() { _prefs.setInt(keys::InterstitialAd, 1); }

void AdPacing::levelStarted() { _prefs.setInt(keys::RestartsToAd, minusOne(_prefs.getInt(keys::RestartsToAd))); }

void AdPacing::paidRestart() {
  const int32_t n = _prefs.getInt(keys::RestartsToAd);
  // At 3 the refund makes 4 and the levelStarted() that follows brings back 3; at 4 nothing is
  // added, so that start leaves 3.
  if (n <= kMostRefunded) _prefs.setInt(keys::RestartsToAd, n + 1);
}

int32_t AdPacing::longRunFlag() const { return _prefs.getInt(keys::InterstitialAd); }

bool AdPacing::interstitialDue(int32_t longRunFlag) const {
  return _prefs.getInt(keys::RestartsToAd) < 1 || longRunFlag >= 1;
}

void AdPacing::interstitialShown() {
  _prefs.setInt(keys::InterstitialAd, 0);
  _prefs.setInt(keys::RestartsToAd, kStartsAfterShown);
}

void AdPacing::interstitialMissed() { _prefs.setInt(keys::RestartsToAd, kStartsAfterMissed); }

}  // namespace cr
