#pragma once
// When the interstitial advert plays: every rule that reads or moves its two counters. They live
// in the preference store so they carry across scene loads and restarts of the app:
// - "RestartsToAd": level starts (continues and restarts) left before an interstitial; one is due
//   at a scene start when it has run down to 0 or below;
// - "InterstitialAd": 1 when the level before ran long; then one is due whatever the counter.
// Components say what happened (a level started, ran long, an advert played) and ask whether one
// is due; none of them touches the counters itself. The ad-free flag is the callers' to check: with
// it no advert plays and no level start is counted.
#include <cstdint>

namespace cr {

class Preferences;

class AdPacing {
 public:
  static constexpr int32_t kStartsAfterShown = 6;    // level starts between two played interstitials
  static constexpr int32_t kStartsAfterMissed = 3;   // after one that was due without a network
  static constexpr int32_t kStartsFirstRun = 3;      // a new install; also the repair of a bad value
  static constexpr int32_t kMostStarts = 6;          // more is no value the game sets: repaired at start-up
  static constexpr int32_t kStartsRewardTimer = 10;  // what the reward timer creates when missing
  static constexpr int32_t kMostRefunded = 3;        // a paid restart gives its start back up to here

  explicit AdPacing(Preferences& prefs) : _prefs(prefs) {}

  // The start-up checker: a missing or impossible counter becomes 3; a missing long-run flag 1,
  // so the first level of a new install may open with an advert.
  void checkAtStartup();
  // The reward timer's default for a counter that is still missing.
  void createForRewardTimer();
  // The ad service starts (the main menu): no long-run advert is due any more.
  void serviceStarted();
  // A level ran past its seconds-to-ad: one is due at the next scene start.
  void levelRanLong();
  // The player continued to the next level or restarted: one start fewer (wraps as int32 would).
  void levelStarted();
  // A restart paid with the checkpoint advert: the start it will count is given back beforehand
  // while the counter is 3 or less, so a paid restart does not bring the interstitial closer.
  void paidRestart();

  // The long-run flag as stored ("InterstitialAd").
  int32_t longRunFlag() const;
  // Whether an interstitial is due at this scene start, with the long-run flag read before.
  bool interstitialDue(int32_t longRunFlag) const;
  // A due interstitial starts: flag cleared, counter back to 6.
  void interstitialShown();
  // A due interstitial could not be shown for lack of a network: counter to 3; the flag stays,
  // so the next scene start is due again.
  void interstitialMissed();

 private:
  Preferences& _prefs;
};

}  // namespace cr
