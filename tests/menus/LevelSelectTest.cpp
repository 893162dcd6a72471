// The level select and the progress displays in the real main menu, driven by scripted taps: the
// room cards open at their thresholds and mark level 1 unlocked, a picked level starts from the
// play button, the selection survives a round trip through a level, locked and not yet built
// levels cannot be started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "level/ActualScene.h"
#include "menus/ButtonLvNumber.h"
#include "menus/LevelItemDisplay.h"
#include "menus/LevelManager1.h"
#include "menus/LevelMedalIcon.h"
#include "menus/LvWrapperPosition.h"
#include "menus/MenuPanelTransition.h"
#include "menus/TextDisplayManager.h"
#include "menus/UnlockedLevelCounter.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiWidgets.h"
#include "progress/Difficulty.h"
#include "support/LevelRun.h"

using namespace cr;
using testutil::LevelRun;

namespace {

// Fixture for the real main menu, started through LevelRun on the menu scene. A test writes
// progress into the store or prefs, calls reloadMenu() so that the loading components show it,
// then taps or presses keys through play() and reads back toggles, labels, prefs and the active
// scene name.
struct Menu : LevelRun {
  // Owned by the fixture because the player stays attached to the world after play() returns; the
  // next play() replaces it.
  std::unique_ptr<InputScriptPlayer> player;

  Menu() : LevelRun(std::string(names::MainMenuScene)) {}
  Preferences& prefs() { return *world().services().prefs; }
  // Levels 1..n of a difficulty unlocked, the rest locked; the other difficulties all locked.
  void unlockOnly(std::string_view difficulty, int n) {
    // Level numbers start at 1 but unlock entries at 0: n = 3 sets entries 0 to 2. Every entry of
    // every difficulty is written, so nothing from an earlier call survives.
    for (const Difficulty& d : difficulties())
      for (int i = 0; i < MainLevelManager::kLevelArrayLength; ++i)
        (store().*d.storeLevels).set(i, d.name == difficulty && i < n ? 1 : 0);
  }
  // n entries set to 1 in all, filling the difficulties in order.
  void unlockCount(int n) {
    // n keeps counting down across the difficulties, so what one does not use up goes on to the
    // next. Once it has passed zero all further entries are written as 0, which also clears old
    // unlocks.
    for (const Difficulty& d : difficulties())
      for (int i = 0; i < MainLevelManager::kLevelArrayLength; ++i) (store().*d.storeLevels).set(i, n-- > 0 ? 1 : 0);
  }
  // The menu loaded again, as after coming back from a level.
  void reloadMenu() {
    // Changes to the store show up only after a load. The load builds the menu's objects anew, so
    // fetch cards, panels and toggles again afterwards instead of keeping references from before.
    world().loadScene(std::string(names::MainMenuScene));
    settle();
  }
  GameObject& card(std::string_view d) { return *world().find("Card" + std::string(d)); }
  // Searching below MenuLevelSelect must also find a panel that is closed: the tests read
  // activeSelf() of panels that never opened.
  GameObject& panel(std::string_view d) {
    return *world().find("MenuLevelSelect")->findChild("LevelSelect" + std::string(d));
  }
  LevelManager1& select(std::string_view d) { return *panel(d).getComponent<LevelManager1>(); }
  // Takes the level number as the player sees it; level 3 sits at index 2 of the list.
  Toggle& toggle(std::string_view d, int n) { return *select(d)._allLeveles.at(std::size_t(n - 1)); }
  // Plays a touch script to its end (and the panel transitions after it).
  void play(const std::string& script) {
    std::string err;
    auto s = InputScript::parse(script, err);
    // A failed ASSERT leaves only play(), not the calling test, which goes on with no script
    // played and is reported as failed.
    ASSERT_TRUE(s) << err;
    player = std::make_unique<InputScriptPlayer>(std::move(*s));
    player->attach(world());
    // The limit of 600 frames keeps a script that never finishes from hanging the test run.
    for (int i = 0; i < 600 && !player->finished(); ++i) frames(1);
    EXPECT_EQ(player->error(), "");
    frames(20);
  }
  // Builds a one-line script that taps the centre of the object, cut to whole pixels. The position
  // is read when the text is built, so the object must already be at its final place; openRoom()
  // ensures that by waiting out the slide.
  static std::string clickAt(GameObject& o) {
    Vec2 c = o.getComponent<RectTransform>()->screenRect().center();
    return "0 click " + std::to_string(int(c.x)) + " " + std::to_string(int(c.y)) + "\n";
  }
  void openRoom(std::string_view d) { play("0 click @Card" + std::string(d) + "\n"); }
  void pick(std::string_view d, int n) { play(clickAt(toggle(d, n).gameObject())); }
};

}  // namespace

TEST(LevelSelect, CardsOpenAtTheirThresholdsAndMarkLevelOneUnlocked) {
  Menu m;
  for (const Difficulty& d : difficulties()) {
    if (d.name == "Easy") continue;
    const int threshold = m.card(d.name).getComponent<LevelItemDisplay>()->LevelsToUnlock;
    SCOPED_TRACE(std::string(d.name) + " opens at " + std::to_string(threshold));
    // Both sides of the limit: one entry too few must leave the room locked, exactly the threshold
    // must open it.
    for (int count : {threshold - 1, threshold}) {
      m.unlockCount(count);
      m.reloadMenu();
      EXPECT_EQ(m.find<UnlockedLevelCounter>(names::UnlockedLevelCounter)->LevelsCompleted, count);
      const bool open = count >= threshold;
      GameObject& card = m.card(d.name);
      EXPECT_EQ(card.getComponent<Button>()->interactable, open);
      EXPECT_EQ(card.findChild("Open")->activeSelf(), open);
      EXPECT_EQ(card.findChild("Locked")->activeSelf(), !open);
      // Index 0 is level 1. It stays 0 while the room is closed and holds 1 once the menu has
      // loaded with the room open, which gives the 1 in "1/42" below.
      EXPECT_EQ((m.store().*d.storeLevels).get(0), open ? 1 : 0) << "level 1 of an open room is unlocked";
      if (open) {
        EXPECT_EQ(card.findByPath("Open/Counter")->getComponent<Text>()->text, "1/42");
      } else {
        // The text gives the number still missing, not the threshold: with threshold - 1 unlocked,
        // 1 is left.
        EXPECT_EQ(card.findByPath("Locked/Text")->getComponent<Text>()->text, "Complete 1 levels to unlock");
      }
    }
  }
  // A locked card does not open its level select.
  m.unlockOnly("Easy", 1);
  m.reloadMenu();
  m.openRoom("Medium");
  EXPECT_FALSE(m.panel("Medium").activeSelf());
}

TEST(LevelSelect, CountersShowTheUnlockedLevelsOutOfFortyTwo) {
  Menu m;
  struct Case {
    int unlocked;      // entries 0..unlocked-1 hold 1
    int otherValueAt;  // an entry holding 2 (not counted), or -1
    // The third case fills entries 0 to 42, one more than the room has levels, and the counter
    // must still stop at 42.
    const char* shown;
  } cases[] = {{10, -1, "10/42"}, {10, 20, "10/42"}, {43, -1, "42/42"}, {42, -1, "42/42"}};
  for (const Case& c : cases) {
    m.unlockOnly("Easy", c.unlocked);
    // Has to come after unlockOnly(), which rewrites all entries and would wipe the 2.
    if (c.otherValueAt >= 0) m.store().EasyLevels.set(c.otherValueAt, 2);
    m.reloadMenu();
    EXPECT_EQ(m.card("Easy").findByPath("Open/Counter")->getComponent<Text>()->text, c.shown) << c.unlocked;
  }
}

TEST(LevelSelect, PickingALevelAndPressingPlayLoadsIt) {
  Menu m;
  m.unlockOnly("Easy", 3);
  // Records and extra coins are indexed by the level number itself, unlike the unlock entries:
  // index 3 here is level 3, while its unlock is entry 2.
  m.store().EasyRecords.set(3, 9.5f);
  m.store().EasyLevelsExtraCoins.set(3, true);
  m.reloadMenu();
  m.openRoom("Easy");
  ASSERT_TRUE(m.panel("Easy").activeInHierarchy());
  EXPECT_TRUE(m.toggle("Easy", 1).isOn) << "first visit selects level 1";
  EXPECT_EQ(m.prefs().getString("ButtonEasyPressed"), "1");

  m.pick("Easy", 3);
  EXPECT_TRUE(m.toggle("Easy", 3).isOn);
  EXPECT_FALSE(m.toggle("Easy", 1).isOn);
  // One pick writes two prefs: the scene that the play button will load and the number that the
  // room selects when it is opened again.
  EXPECT_EQ(m.prefs().getString("ActualScene"), "LevelEasy3");
  EXPECT_EQ(m.prefs().getString("ButtonEasyPressed"), "3");
  GameObject& panel = m.panel("Easy");
  EXPECT_EQ(panel.findByPath("Info/RecordTime")->getComponent<Text>()->text, "09.500");
  EXPECT_EQ(panel.findByPath("Info/SelectedLevel")->getComponent<Text>()->text, "Living Room - Level 3");
  EXPECT_EQ(m.toggle("Easy", 3).gameObject().findChild("BonusCoin")->getComponent<Image>()->sprite,
            m.world().assets()->get<Sprite>("coin"));
  // Level 2 has no extra coin set and still shows an icon: whether the icon is active follows the
  // unlock, not the coin.
  EXPECT_TRUE(m.toggle("Easy", 2).gameObject().findChild("BonusCoin")->activeSelf());
  EXPECT_FALSE(m.toggle("Easy", 4).gameObject().findChild("BonusCoin")->activeSelf()) << "locked: no icon";

  m.play("0 click @PlayButton\n");
  EXPECT_EQ(m.world().activeSceneName(), "LevelEasy3");
}

TEST(LevelSelect, ALockedLevelCannotBePicked) {
  Menu m;
  m.unlockOnly("Easy", 2);
  m.reloadMenu();
  m.openRoom("Easy");
  Toggle& locked = m.toggle("Easy", 3);
  EXPECT_FALSE(locked.interactable);
  EXPECT_EQ(locked.gameObject().getComponent<Image>()->color, LevelManager1::kLockedColor);
  EXPECT_EQ(m.toggle("Easy", 2).gameObject().getComponent<Image>()->color, LevelManager1::kUnlockedColor);
  EXPECT_EQ(locked.gameObject().findChild("Label")->getComponent<Text>()->text, ButtonLvNumber::kLockedText);
  EXPECT_EQ(m.toggle("Easy", 2).gameObject().findChild("Label")->getComponent<Text>()->text, "2");

  // The tap lands on the locked toggle's real position and must change neither the selection nor
  // the stored number, so play below still starts level 1.
  m.pick("Easy", 3);
  EXPECT_FALSE(locked.isOn);
  EXPECT_TRUE(m.toggle("Easy", 1).isOn);
  EXPECT_EQ(m.prefs().getString("ButtonEasyPressed"), "1");
  m.play("0 click @PlayButton\n");
  EXPECT_EQ(m.world().activeSceneName(), "LevelEasy1");
}

TEST(LevelSelect, RemembersTheLevelAcrossARoundTripThroughALevel) {
  Menu m;
  m.unlockOnly("Easy", 3);
  m.reloadMenu();
  m.openRoom("Easy");
  m.pick("Easy", 2);
  m.play("0 click @PlayButton\n");
  ASSERT_EQ(m.world().activeSceneName(), "LevelEasy2");
  m.find<ActualScene>(names::SceneManager)->GoToMainMenu();  // left unfinished
  // GoToMainMenu() is called directly and not through play(), so the frames for the scene change
  // have to be run here.
  m.settle();
  ASSERT_EQ(m.world().activeSceneName(), names::MainMenuScene);
  EXPECT_EQ(m.find<Text>(names::TextDisplayManager)->text, "Living Room - Level 2");
  m.openRoom("Easy");
  EXPECT_TRUE(m.toggle("Easy", 2).isOn);
  EXPECT_FALSE(m.toggle("Easy", 1).isOn);
  EXPECT_EQ(m.prefs().getString("ActualScene"), "LevelEasy2");
}

TEST(LevelSelect, ALevelNotBuiltYetIsShownLockedAndNeverLoaded) {
  Menu m;
  // Level 3 finished: the store and the remembered level point at level 4, whose scene is not
  // part of the game yet.
  m.unlockOnly("Easy", 4);
  // Entry 3 is unlocked and the number 4 remembered, so only the absent scene can be what locks
  // level 4.
  m.prefs().setString("ButtonEasyPressed", "4");
  std::vector<std::string> order = m.world().buildOrder();
  std::erase(order, "LevelEasy4");
  // Level 42 loses its scene as well, because the stored "43" further down selects it and must not
  // load anything either.
  std::erase(order, "LevelEasy42");
  m.world().setBuildOrder(order);
  m.reloadMenu();
  m.openRoom("Easy");
  LevelManager1& select = m.select("Easy");
  ASSERT_FALSE(select.levelSceneExists(4)) << "test needs a level without a scene";
  EXPECT_FALSE(m.toggle("Easy", 4).interactable);
  EXPECT_TRUE(m.toggle("Easy", 4).isOn) << "the remembered level stays selected";
  EXPECT_FALSE(select._playButton->interactable);
  EXPECT_EQ(select._playLabel->text, select._comingSoonText);
  // Called directly since the button is not interactable: the handler itself must refuse to load,
  // too.
  select.ContinueButton();
  m.settle();
  EXPECT_EQ(m.world().activeSceneName(), names::MainMenuScene);

  // A remembered number past the last level selects the last one; text that is no number selects
  // nothing; neither loads a scene.
  for (const char* stored : {"43", "x7"}) {
    m.prefs().setString("ButtonEasyPressed", stored);
    m.reloadMenu();
    m.openRoom("Easy");
    EXPECT_EQ(m.toggle("Easy", 42).isOn, std::string(stored) == "43") << stored;
    EXPECT_FALSE(m.toggle("Easy", 42).interactable);
    m.select("Easy").ContinueButton();
    m.settle();
    EXPECT_EQ(m.world().activeSceneName(), names::MainMenuScene) << stored;
  }
}

TEST(LevelSelect, TogglesShowTheMedalOfTheBestTime) {
  Menu m;
  m.unlockOnly("Easy", 3);
  // A record of 1 second on level 1, again indexed by level number; level 3 gets none.
  m.store().EasyRecords.set(1, 1.f);     // faster than any gold target
  m.store().EasyRecords.set(2, 9000.f);  // slower than any bronze target
  m.reloadMenu();
  m.openRoom("Easy");
  GameObject* gold = m.toggle("Easy", 1).gameObject().findChild("Medal");
  EXPECT_TRUE(gold->activeSelf());
  EXPECT_EQ(gold->getComponent<Image>()->color, gold->getComponent<LevelMedalIcon>()->_gold);
  EXPECT_FALSE(m.toggle("Easy", 2).gameObject().findChild("Medal")->activeSelf());
  EXPECT_FALSE(m.toggle("Easy", 3).gameObject().findChild("Medal")->activeSelf()) << "no record";
  EXPECT_EQ(m.panel("Easy").findByPath("Info/MedalLabel")->getComponent<Text>()->text, "Gold medal");
  // The label follows the selected level: it described level 1, selected on opening, and changes
  // with the pick.
  m.pick("Easy", 2);
  EXPECT_EQ(m.panel("Easy").findByPath("Info/MedalLabel")->getComponent<Text>()->text, "No medal yet");
}

TEST(LevelSelect, TheRoomListKeepsItsScrollAndTheGridShowsTheRememberedBand) {
  Menu m;
  // Must be a reference, so that the new position reaches the real list and not a copy.
  auto& list = *m.find<LvWrapperPosition>("MenuLevelSelect")->_levelWrapper;
  list.anchoredPosition.y = 90;
  // One frame lets the component notice the moved list and store its position.
  m.frames(1);
  EXPECT_FLOAT_EQ(m.prefs().getFloat(keys::LastLvWrapperPos), 90.f);
  m.prefs().setString("ButtonEasyPressed", "40");
  m.reloadMenu();
  EXPECT_FLOAT_EQ(m.find<LvWrapperPosition>("MenuLevelSelect")->_levelWrapper->anchoredPosition.y, 90.f);
  m.openRoom("Easy");
  auto* grid = m.panel("Easy").findByPath("Viewport/Levels")->getComponent<RectTransform>();
  auto* view = m.panel("Easy").findChild("Viewport")->getComponent<RectTransform>();
  EXPECT_GT(grid->anchoredPosition.y, 0.f) << "scrolled towards the last rows";
  // The scroll ends where the grid's last row meets the bottom of the viewport: a grid 900 high in
  // a view of 500, for example, stops at 400.
  EXPECT_FLOAT_EQ(grid->anchoredPosition.y, grid->rectSize().y - view->rectSize().y) << "no further than the grid";
}

TEST(LevelSelect, PanelsSlideInAndOut) {
  Menu m;
  m.play("0 click @CardEasy\n");
  GameObject& panel = m.panel("Easy");
  auto* transition = panel.getComponent<MenuPanelTransition>();
  // play() runs 20 more frames after the script, by which time the slide must be over.
  EXPECT_FALSE(transition->moving());
  EXPECT_EQ(panel.getComponent<RectTransform>()->anchoredPosition, Vec2{}) << "back at its place";
  m.play("0 key press escape\n");
  EXPECT_FALSE(panel.activeSelf()) << "Escape goes back to the home screen";
}

TEST(TextDisplayManager, NamesTheLevelByItsRoom) {
  struct Case {
    const char* scene;
    const char* label;
  } cases[] = {{"LevelEasy1", "Living Room - Level 1"},
               {"LevelMedium12", "Kitchen - Level 12"},
               {"LevelHard7", "Garage - Level 7"},
               {"LevelVeryHard5", "Kids Room - Level 5"},
               {"LevelUltraHard42", "Attic - Level 42"},
               {"Levelhard7", ""},
               {"MainMenu1", ""}};
  // The match is case-sensitive, so "Levelhard7" gets an empty label just like a scene that is no
  // level.
  for (const Case& c : cases) EXPECT_EQ(TextDisplayManager::labelFor(c.scene), c.label) << c.scene;
}

TEST(TextDisplayManager, TheLevelAfterTheLastOneIsShownAsTheLastOne) {
  Menu m;
  m.prefs().setString("ActualScene", "LevelUltraHard43");
  m.reloadMenu();
  // The corrected name is written back to the pref, not merely shown.
  EXPECT_EQ(m.prefs().getString("ActualScene"), "LevelUltraHard42");
  EXPECT_EQ(m.find<Text>(names::TextDisplayManager)->text, "Attic - Level 42");
}

TEST(LvDisplayManager, ALevelShowsItsNumberOutOfTheLevelCount) {
  LevelRun r("LevelEasy2");
  EXPECT_EQ(r.find<Text>(names::LvDisplayText)->text, "LEVEL 2 / 42");
}

TEST(LevelSelect, KeysAloneOpenARoomPickALevelAndStartIt) {
  Menu m;
  m.unlockOnly("Easy", 3);
  m.reloadMenu();
  // Gives an empty name while nothing has the focus, so the loops below can compare it at any
  // time.
  auto focusedName = [&] {
    Selectable* s = UiNavigator::of(m.world())->focused(m.world());
    return s ? s->gameObject().name() : std::string();
  };
  // The first key shows the focus (top row, right); left walks to the first room's card.
  m.play("0 key press down\n");
  for (int i = 0; i < 4 && focusedName() != "CardEasy"; ++i) m.play("0 key press left\n");
  EXPECT_EQ(focusedName(), "CardEasy");
  m.play("0 key press return\n");
  ASSERT_TRUE(m.panel("Easy").activeSelf());
  // Arrows move the focus over the open levels only; Enter picks the focused one, then starts it.
  auto pressUntil = [&](const char* key, const char* target) {
    // At most four presses, so a focus that never arrives fails the test instead of looping
    // forever.
    for (int i = 0; i < 4 && focusedName() != target; ++i) {
      m.play(std::string("0 key press ") + key + "\n");
      EXPECT_NE(focusedName(), "4") << "a locked level takes no focus";
    }
    return focusedName() == target;
  };
  ASSERT_TRUE(pressUntil("right", "2"));
  m.play("0 key press return\n");
  EXPECT_TRUE(m.toggle("Easy", 2).isOn);
  EXPECT_EQ(m.prefs().getString("ButtonEasyPressed"), "2");
  ASSERT_TRUE(pressUntil("down", "PlayButton"));
  m.play("0 key press return\n");
  EXPECT_EQ(m.world().activeSceneName(), "LevelEasy2");
}

TEST(LevelSelect, AWrongDifficultyIsLoggedAndStartsNothing) {
  Menu m;
  // Set on the loaded component with no reload after it, since a reload would build the panel anew
  // with its own value.
  m.select("Easy").LevelDifficult = "easy";  // written in lower case: no difficulty
  // Has to exist before the room opens, because the messages are logged during the opening.
  LogCapture log;
  m.openRoom("Easy");
  EXPECT_TRUE(log.contains("Ups... Wrong LevelDifficulty input"));
  EXPECT_TRUE(log.contains(" Ups... Extra coin not working properly"));
  EXPECT_EQ(m.panel("Easy").findByPath("Info/RecordTime")->getComponent<Text>()->text, LevelManager1::kNoRecordText)
      << "the record label keeps its text";
  m.play("0 click @PlayButton\n");
  EXPECT_EQ(m.world().activeSceneName(), names::MainMenuScene) << "no scene named Leveleasy1";
}

// The home screen's Tab order starts in the game (not on the link out to the video) and ends on
// the video link.
TEST(LevelSelect, TabReachesTheVideoLinkLast) {
  Menu m;
  m.reloadMenu();
  World& w = m.world();
  std::vector<Selectable*> order = UiNavigator::reachable(w);
  // An ASSERT, because front() and back() below need a list that is not empty.
  ASSERT_GE(order.size(), 3u);
  EXPECT_NE(order.front()->gameObject().name(), "VideoButton");
  EXPECT_EQ(order.back()->gameObject().name(), "VideoButton");
  m.play("0 key press tab\n");
  Selectable* first = UiNavigator::of(w)->focused(w);
  ASSERT_TRUE(first);
  EXPECT_NE(first->gameObject().name(), "VideoButton");
}
