// The level skip in the real levels: one skip completes the level (unlock, first-completion coins,
// save) and moves on in build order; without skips nothing is spent and the player lands in the
// main menu. The game-over panel offers the skip only while the next level is locked.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/FinishLine.h"
#include "menus/UIPanelManager.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveSystem.h"
#include "support/LevelRun.h"

using namespace cr;
using testutil::LevelRun;

namespace {

// The part before the first slash names a root object found in the world, and the rest is looked
// up beneath it: "LevelPanels/PanelsCanvas/..." finds "LevelPanels", then searches from
// "PanelsCanvas". A missing root gives null, which the callers here dereference unchecked, so a
// renamed panel crashes the test.
GameObject* byPath(World& w, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* root = w.find(path.substr(0, slash));
  return root ? root->findByPath(path.substr(slash + 1)) : nullptr;
}

constexpr const char* kPauseSkip = "LevelPanels/PanelsCanvas/PausePanel/Card/SkipButton";
constexpr const char* kOver = "LevelPanels/PanelsCanvas/GameOverPanel/Card/";

// The level entered again with this balance: the skip controls read it before their first frame.
void enterWithSkips(LevelRun& r, int skips, const std::string& level = "LevelEasy1") {
  r.store().SkipsAmount = skips;
  r.world().loadScene(level);
  r.settle();
}

void openPause(LevelRun& r) {
  r.find<UIPanelManager>(names::UIPanelManager)->UIPausePanelActivator();
  r.frames(1);
}

// Opens the pause panel itself, so callers need not. The press goes straight to the button
// component rather than through touch input, and settling afterwards lets the scene change finish
// before anything is checked.
void pressSkipInPause(LevelRun& r) {
  openPause(r);
  byPath(r.world(), kPauseSkip)->getComponent<Button>()->press();
  r.settle();
}

std::string label(GameObject& button) { return button.getComponentInChildren<Text>(true)->text; }

}  // namespace

TEST(LevelSkip, ASkipCompletesTheLevelAndMovesOn) {
  LevelRun r;
  enterWithSkips(r, 1);
  ASSERT_EQ(r.store().EasyLevels.get(1), 0) << "level 2 starts locked";
  // Read after the level is entered, so the later difference is the skip's reward alone.
  const int coins = r.store().Coins;
  // Set by hand so that finding it false after the skip proves it was cleared.
  r.store().CheckpointActive = true;
  openPause(r);
  EXPECT_EQ(label(*byPath(r.world(), kPauseSkip)), "Skip (1 left)");

  pressSkipInPause(r);
  EXPECT_EQ(r.world().activeSceneName(), "LevelEasy2");
  EXPECT_EQ(r.store().SkipsAmount, 0);
  EXPECT_EQ(r.store().EasyLevels.get(1), 1);
  EXPECT_EQ(r.store().Coins, coins + FinishLine::completionReward("Easy"));
  EXPECT_FALSE(r.store().CheckpointActive);
  EXPECT_FALSE(r.store().CheckpointUsed);
  // The pause panel stops time at 0, so the next level must not start frozen.
  EXPECT_EQ(r.world().time().timeScale, 1.f);
  // Reads the save back separately from the live store, and stops the test if there is none, since
  // the result is dereferenced below.
  auto saved = SaveSystem::LoadPlayer(r.world());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->SkipsAmount, 0) << "the spent skip is saved with the completion";
  EXPECT_EQ(saved->EasyLevels.get(1), 1);
  EXPECT_EQ(saved->Coins, coins + FinishLine::completionReward("Easy"));
  openPause(r);
  EXPECT_EQ(label(*byPath(r.world(), kPauseSkip)), "No skips left");
}

TEST(LevelSkip, WithoutSkipsNothingIsSpentAndTheMenuOpens) {
  LevelRun r;
  enterWithSkips(r, 0);
  const int coins = r.store().Coins;
  pressSkipInPause(r);
  EXPECT_EQ(r.world().activeSceneName(), "MainMenu1");
  EXPECT_EQ(r.store().SkipsAmount, 0);
  EXPECT_EQ(r.store().EasyLevels.get(1), 0) << "nothing completed";
  EXPECT_EQ(r.store().Coins, coins);
}

TEST(LevelSkip, TheGameOverPanelOffersTheSkipOnlyWhileTheNextLevelIsLocked) {
  struct Case {
    bool nextUnlocked, checkpointActive;
  };
  for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "next unlocked " << c.nextUnlocked << ", checkpoint " << c.checkpointActive);
    LevelRun r;
    enterWithSkips(r, 2);
    // Both flags change after the level has loaded but before the panel opens, so the panel has to
    // read them when it is shown.
    r.store().EasyLevels.set(1, c.nextUnlocked ? 1 : 0);
    r.store().CheckpointActive = c.checkpointActive;
    RectTransform& row = *byPath(r.world(), std::string(kOver) + "ButtonsHolder")->getComponent<RectTransform>();
    // A copy, because row is a reference and its size may change when the panel opens.
    const Vec2 rowSize = row.sizeDelta;
    r.find<UIPanelManager>(names::UIPanelManager)->UIGameOverPanelActivator();
    r.frames(1);
    GameObject& skip = *byPath(r.world(), std::string(kOver) + "ButtonsHolder/SkipButton");
    EXPECT_EQ(skip.activeSelf(), !c.nextUnlocked);
    // With the next level unlocked the row becomes 400 by 80; otherwise it keeps the size recorded
    // before opening.
    EXPECT_EQ(row.sizeDelta, (c.nextUnlocked ? Vec2{400, 80} : rowSize));
    GameObject& checkpoint = *byPath(r.world(), "LevelPanels/PanelsCanvas/GameOverPanel/CheckpointButton");
    // Depends on the checkpoint flag alone, whether or not the skip is offered.
    EXPECT_EQ(checkpoint.activeSelf(), c.checkpointActive);
    if (!c.nextUnlocked) {
      EXPECT_EQ(label(skip), "Skip (2 left)");
    }
  }
}

TEST(LevelSkip, AFreshStoreHoldsThreeSkips) {
  LevelRun r;
  EXPECT_EQ(r.store().SkipsAmount, 3) << "the store's authored starting balance";
  openPause(r);
  EXPECT_EQ(label(*byPath(r.world(), kPauseSkip)), "Skip (3 left)");
}

// A skip at a room's level 42 moves on to the next room's level 1; at the last level of the build
// order it spends the skip, completes the level and goes back to the menu instead of asking for a
// scene after the last one.
TEST(LevelSkip, ASkipAtLevel42MovesToTheNextRoomOrBackToTheMenu) {
  struct Case {
    const char* level;
    const char* opens;
  };
  for (const Case& c : {Case{"LevelEasy42", "LevelMedium1"}, Case{"LevelUltraHard42", "MainMenu1"}}) {
    SCOPED_TRACE(c.level);
    LevelRun r;
    enterWithSkips(r, 2, c.level);
    ASSERT_EQ(r.world().activeSceneName(), c.level);
    pressSkipInPause(r);
    EXPECT_EQ(r.world().activeSceneName(), c.opens);
    EXPECT_EQ(r.store().SkipsAmount, 1);
    const std::string room = std::string(c.level).substr(5, std::string(c.level).size() - 7);
    EXPECT_EQ(r.store().levelsOf(room)->get(42), 1) << "level 42 completed";
  }
}
