// The interstitial's pacing across many scene starts: the rules of the components that share the
// counters, played together through their one owner.
#include "progress/AdPacing.h"

#include <gtest/gtest.h>

#include "platform/services/Prefs.h"

using namespace cr;

namespace {
// One scene start: the interstitial plays when due (with a network) and the level then starts.
bool sceneStart(AdPacing& pacing, bool online = true) {
  if (!pacing.interstitialDue(pacing.longRunFlag())) return false;
  if (online) pacing.interstitialShown();
  else pacing.interstitialMissed();
  return online;
}
}  // namespace

TEST(AdPacing, NewInstallOpensWithAnAdvertThenEverySixthStart) {
  MemoryPreferences prefs;
  AdPacing pacing(prefs);
  pacing.checkAtStartup();
  EXPECT_TRUE(sceneStart(pacing)) << "the long-run flag of a new install";
  int played = 0, starts = 0;
  for (; played < 3; ++starts) {
    pacing.levelStarted();
    if (sceneStart(pacing)) ++played;
  }
  EXPECT_EQ(starts, 18);
  pacing.levelRanLong();
  EXPECT_TRUE(sceneStart(pacing)) << "a long level makes the next start due whatever the counter";
}

TEST(AdPacing, OfflineKeepsItDuePaidRestartsDoNotBringItCloserAndTheMenuClearsTheFlag) {
  MemoryPreferences prefs;
  AdPacing pacing(prefs);
  pacing.checkAtStartup();
  EXPECT_FALSE(sceneStart(pacing, false));
  EXPECT_EQ(prefs.getInt("RestartsToAd"), 3);
  EXPECT_TRUE(pacing.interstitialDue(pacing.longRunFlag())) << "missed for lack of network: still due";
  pacing.serviceStarted();
  EXPECT_FALSE(pacing.interstitialDue(pacing.longRunFlag()));
  for (int i = 0; i < 10; ++i) {
    pacing.paidRestart();
    pacing.levelStarted();
  }
  EXPECT_EQ(prefs.getInt("RestartsToAd"), 3);
  prefs.setInt("RestartsToAd", 5);
  pacing.paidRestart();
  EXPECT_EQ(prefs.getInt("RestartsToAd"), 5) << "above 3 nothing is given back";
}
