/*
 * Checks the component that fills in missing preferences and repairs certain stored ones, and the
 * label that shows the last cloud save. A checker test sets its values in w.prefs first and then
 * calls startChecker, which opens a scene and runs a frame. Defaults go to missing keys, and
 * existing values stay unless a repair applies. The camera demonstration key is the exception, as
 * it is set to 1 on each start.
 */
#include "progress/PreferenceCheckerManager.h"

#include <gtest/gtest.h>

#include "platform/ui/UiGraphics.h"
#include "progress/SaveConfirmationDate.h"
#include "support/StoreWorld.h"

using namespace cr;
using testutil::StoreWorld;

namespace {

// Opens a scene carrying the checker (again and again, as the main menu is opened).
void startChecker(StoreWorld& w) {
  // Each call loads the scene afresh with a new checker, so a second call on the same world stands
  // for a return to the menu, with the preferences kept.
  w.scenes["Menu"] = [](World& world) {
    world.createDetached("PreferenceCheckerManager", nullptr)->addComponent<PreferenceCheckerManager>();
  };
  ASSERT_TRUE(w.world.loadSceneNow("Menu"));
  w.frame();
}

}  // namespace

TEST(PreferenceCheckerManager, FirstStartWritesTheDefaults) {
  StoreWorld w;
  startChecker(w);
  EXPECT_EQ(w.prefs.getInt("RestartsToAd"), 3);
  EXPECT_EQ(w.prefs.getInt("InterstitialAd"), 1);
  // hasKey tells a stored 0 from a key that was not written, which the value alone might not.
  EXPECT_TRUE(w.prefs.hasKey("VibrationSettings"));
  EXPECT_EQ(w.prefs.getInt("VibrationSettings"), 0);
  EXPECT_EQ(w.prefs.getInt("1EasyCamDemoSkip"), 1);
  EXPECT_TRUE(w.prefs.hasKey("StickerDisplay"));
  EXPECT_EQ(w.prefs.getInt("StickerDisplay"), 0);
  for (const char* d : {"Easy", "Medium", "Hard", "VeryHard", "UltraHard"})
    EXPECT_FALSE(w.prefs.hasKey(std::string("Button") + d + "Pressed"));
  // The five keys checked above are all there is; an extra default would fail here.
  EXPECT_EQ(w.prefs.values().size(), 5u);
}

TEST(PreferenceCheckerManager, RepairsOnlyTheKnownBadValues) {
  struct Case {
    int restartsToAd, expected;
  };
  // 7 and the largest int go back to 3, while 6 and -4 stay, so the repair has an upper limit but
  // no lower one.
  for (Case c : {Case{7, 3}, Case{6, 6}, Case{-4, -4}, Case{2147483647, 3}}) {
    StoreWorld w;
    w.prefs.setInt("RestartsToAd", c.restartsToAd);
    w.prefs.setInt("InterstitialAd", 0);
    w.prefs.setInt("VibrationSettings", 1);
    w.prefs.setInt("StickerDisplay", 1);
    w.prefs.setString("ButtonUltraHardPressed", "43");
    // The same text under another difficulty must survive; only the "UltraHard" key is changed to
    // 42.
    w.prefs.setString("ButtonEasyPressed", "43");
    w.prefs.setInt("1EasyCamDemoSkip", -3);
    startChecker(w);
    EXPECT_EQ(w.prefs.getInt("RestartsToAd"), c.expected) << c.restartsToAd;
    EXPECT_EQ(w.prefs.getInt("InterstitialAd"), 0);
    EXPECT_EQ(w.prefs.getInt("VibrationSettings"), 1);
    EXPECT_EQ(w.prefs.getInt("StickerDisplay"), 1);
    EXPECT_EQ(w.prefs.getString("ButtonUltraHardPressed"), "42");
    EXPECT_EQ(w.prefs.getString("ButtonEasyPressed"), "43");
    EXPECT_EQ(w.prefs.getInt("1EasyCamDemoSkip"), 1);
  }
}

TEST(PreferenceCheckerManager, CameraDemoIsBackOnEveryStartOfItsScene) {
  StoreWorld w;
  startChecker(w);
  w.prefs.setInt("1EasyCamDemoSkip", 0);  // the demonstration has played
  w.prefs.setString("ButtonUltraHardPressed", "043");
  startChecker(w);
  EXPECT_EQ(w.prefs.getInt("1EasyCamDemoSkip"), 1);
  EXPECT_EQ(w.prefs.getString("ButtonUltraHardPressed"), "043") << "only the exact text 43 is repaired";
}

TEST(SaveConfirmationDate, ShowsTheLastCloudSaveEachTimeItIsEnabled) {
  StoreWorld w;
  GameObject* label = w.world.createObject("LastSaveDate");
  // Kept inactive during setup, so the text and the pointer are in place before the component is
  // first enabled.
  label->setActive(false);
  Text* text = label->addComponent<Text>();
  text->text = "No cloud save yet";
  label->addComponent<SaveConfirmationDate>()->_lastSaveDate = text;

  label->setActive(true);
  EXPECT_EQ(text->text, "No cloud save yet") << "no key: the authored text stays";

  w.prefs.setString("LastSaveDate", "22/12/2026 06:09 PM");
  // The date is read on enabling, so the label must be switched off and on to pick up the new
  // value.
  label->setActive(false);
  label->setActive(true);
  EXPECT_EQ(text->text, "Last Save on this device: 22/12/2026 06:09 PM");
}
