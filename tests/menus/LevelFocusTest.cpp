// The keyboard in a level: the keys drive and never walk the focus over the driving controls; a
// tip or panel that opens takes the focus on its main button, so one key answers it.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "level/FinishPanelManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiWidgets.h"
#include "support/LevelRun.h"
#include "vehicle/GearBoxManager.h"

using namespace cr;
using testutil::LevelRun;

namespace {

std::string focusedName(LevelRun& r) {
  Selectable* f = UiNavigator::of(r.world())->focused(r.world());
  return f ? f->gameObject().name() : "";
}

bool forward(LevelRun& r) { return r.find<GearBoxManager>(names::GearBoxManager)->DrivingForward; }

}  // namespace

// Tab, the arrows, WASD and Enter while driving: no focus anywhere, the gear lever stays forward.
TEST(LevelFocus, DrivingKeysNeverFocusTheControls) {
  LevelRun r;  // the start tip closed
  ASSERT_FALSE(r.object(names::TutorialPausePanel));
  for (const char* key : {"tab", "up", "right", "down", "left", "a", "s", "d", "w", "return", "tab", "return"}) {
    r.tapKey(key);
    EXPECT_EQ(focusedName(r), "") << key;
  }
  EXPECT_TRUE(forward(r)) << "Enter did not flip the lever (W put it forward after S)";
  EXPECT_FALSE(r.object("FocusMarker"));
}

// The first tip of LevelEasy1 opens with the focus on "Got it": each of Enter, Space and Escape
// closes it at the first press, and Escape does not open the pause panel over it.
TEST(LevelFocus, ATipClosesWithOneKey) {
  for (const char* key : {"return", "space", "escape"}) {
    LevelRun r;
    r.world().loadScene("LevelEasy1");  // again, now without closing the tip
    r.frames(3);
    ASSERT_TRUE(r.object(names::TutorialPausePanel)) << key;
    EXPECT_EQ(focusedName(r), names::TutorialCloseButton) << key;
    EXPECT_TRUE(UiNavigator::of(r.world())->markerShown());
    r.frames(20);  // the player reads it
    r.tapKey(key);
    EXPECT_FALSE(r.object(names::TutorialPausePanel)) << key << " closed the tip";
    EXPECT_FALSE(r.object("PausePanel")) << key << " opened no pause panel";
    EXPECT_EQ(r.world().time().timeScale, 1.f) << key;
  }
}

// A key pressed the moment a tip opens (braking with Space into its volume) does not close it.
TEST(LevelFocus, AKeyAtTheMomentATipOpensLeavesItOpen) {
  LevelRun r;
  r.world().loadScene("LevelEasy1");
  r.frames(3);
  ASSERT_TRUE(r.object(names::TutorialPausePanel));
  r.tapKey("space");
  EXPECT_TRUE(r.object(names::TutorialPausePanel));
}

// Panels: the finish panel's first focus is Next (the main button), the pause panel's Resume.
TEST(LevelFocus, PanelsOpenWithTheFocusOnTheirMainButton) {
  {
    LevelRun r;
    r.find<FinishPanelManager>(names::FinishPanelManager)->FinishPanelActivator();
    r.frames(2);
    EXPECT_EQ(focusedName(r), "NextButton");
  }
  {
    LevelRun r;
    r.tapKey("escape");
    ASSERT_TRUE(r.object("PausePanel"));
    EXPECT_EQ(focusedName(r), "ResumeButton");
    r.frames(20);
    r.tapKey("return");
    EXPECT_FALSE(r.object("PausePanel")) << "one Enter resumes";
  }
}
