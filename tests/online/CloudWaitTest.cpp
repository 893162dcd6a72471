// The cloud panel's waiting card as a player meets it offline and not signed in: its indicator
// waits 20 s of game time, then gives up, hides itself and shows the failure card, whose OK closes
// both.
#include <gtest/gtest.h>

#include "support/MenuGame.h"

namespace cr {
namespace {

TEST(CloudWait, TheWaitingIndicatorGivesUpAndShowsTheFailure) {
  test::MenuGame g("MainMenu1", "1.0 click @CloudButton\n1.8 click @SaveButton\n");
  ASSERT_TRUE(g.start());
  g.until(3.0);
  GameObject* waiting = g.path("CloudSavePanel", "WaitingPanel");
  GameObject* indicator = g.path("CloudSavePanel", "WaitingPanel/Card/WaitIndicator");
  GameObject* failure = g.path("CloudSavePanel", "FailurePanel");
  ASSERT_TRUE(waiting->activeSelf()) << "the save waits for an answer that does not come";
  EXPECT_TRUE(indicator->activeInHierarchy());
  EXPECT_FALSE(failure->activeSelf());
  g.until(20.5);
  EXPECT_TRUE(indicator->activeSelf()) << "not yet: 20 s from when the card opened";
  g.until(22.5);
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_TRUE(failure->activeSelf());
}

}  // namespace
}  // namespace cr
