// The level flow through real scene loads: the game's own content (build order, menu, three Easy
// levels), memory preferences and a temporary data folder.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/ConituneGameManagerUi.h"
#include "level/ContinueGameManager.h"
#include "level/FinishLine.h"
#include "level/RestartScene.h"
#include "menus/TextDisplayManager.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/DontDestroyMainLVManager.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveSystem.h"
#include "support/AfterMenuPrefs.h"
#include "support/TempFolder.h"

using namespace cr;
using testutil::TempFolder;

namespace {

struct GameRun {
  // Declared before game, because members are destroyed in reverse order: the folder has to
  // outlive the game that keeps its saves in it.
  TempFolder data;
  std::unique_ptr<Game> game;

  explicit GameRun(const std::string& startScene = std::string(names::MainMenuScene)) {
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = startScene;
    game = std::make_unique<Game>(o);
    // The preferences have to be in place before start(), so that the first scene's components
    // already find them.
    testutil::seedAfterMenuPrefs(game->prefs());
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
    // in a constructor.
    EXPECT_TRUE(game->start());
    game->runFrames(2);
  }
  World& world() { return game->world(); }
  Preferences& prefs() { return game->prefs(); }
  template <class T>
  T* find(std::string_view object) {
    GameObject* o = world().find(object);
    return o ? o->getComponent<T>() : nullptr;
  }
  // Dereferences the result of find() untested, as level() does, so both may be called only while
  // the object exists in the world.
  MainLevelManager& store() { return *find<MainLevelManager>(names::MainLevelManager); }
  // Looked up anew on each call. A scene load replaces the level's objects, so the reference must
  // not be kept across settle().
  ActualScene& level() { return *find<ActualScene>(names::SceneManager); }
  // Runs frames until a requested scene load has happened and the new scene has started.
  void settle() { game->runFrames(2); }
  int storeObjects() {
    int n = 0;
    for (GameObject* o : world().allObjects())
      if (o->name() == names::MainLevelManager && !o->destroyed()) ++n;
    return n;
  }
};

// The lines every scene with adverts writes as its ads load, and the menu's sign-in failing
// offline (it tries again in the next menu): progress, not complaints.
bool isAdProgressLine(const std::string& line) {
  for (const char* p :
       {"Loading Ad: ", "Ad Loaded: ", "Ads initialization complete.", "Play Game Service Not workking at all!!!!"})
    if (line.rfind(p, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(LevelFlow, BuildOrderAndScenesLoad) {
  GameRun r;
  // The menu, then every level of every room, each directly before the next of its room.
  std::vector<std::string> order{"MainMenu1"};
  for (const char* d : {"Easy", "Medium", "Hard", "VeryHard", "UltraHard"})
    for (int n = 1; n <= 42; ++n) order.push_back(std::string("Level") + d + std::to_string(n));
  // The list holds 1 + 5 x 42 = 211 names, and the comparison covers their order as well as their
  // presence.
  EXPECT_EQ(r.world().buildOrder(), order);
  for (const char* name : {"LevelEasy1", "LevelEasy2", "LevelEasy3", "LevelMedium1", "LevelUltraHard42", "MainMenu1"}) {
    // A new capture for each scene, so that a complaint is charged to the scene that was loading
    // when it was written.
    LogCapture log;
    r.world().loadScene(name);
    r.settle();
    EXPECT_EQ(r.world().activeSceneName(), name);
    for (const std::string& l : log.lines())
      if (!isAdProgressLine(l)) ADD_FAILURE() << name << ": " << l;
  }
}

TEST(LevelFlow, FromTheMenuThroughTheLevelsAndBack) {
  GameRun r;
  // The address is kept to show later that the very same component is still in use after several
  // loads, not an equal copy.
  MainLevelManager* store = &r.store();
  // Fresh start: the checker's defaults, and the continue button opens the first level.
  EXPECT_EQ(r.prefs().getInt("RestartsToAd"), 3);
  ContinueGameManager* cont = r.find<ContinueGameManager>("ContinueGameManager");
  ASSERT_NE(cont, nullptr);
  EXPECT_EQ(cont->_sceneToContinue, "LevelEasy1");
  // Pressed through the Button and not by calling the method, so the scene's own wiring of the
  // button is tested too.
  r.world().find("Canvas")->findChild("ContinueButton")->getComponent<Button>()->press();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), "LevelEasy1");
  EXPECT_EQ(r.level().SceneNumber, 1);
  EXPECT_EQ(r.level().LevelDifficulty, "Easy");
  EXPECT_EQ(r.prefs().getString("ActualScene"), "LevelEasy1");
  EXPECT_EQ(r.prefs().getString("ButtonEasyPressed"), "1");
  ASSERT_TRUE(SaveSystem::LoadPlayer(r.world()));

  // Continue to the next level: it is unlocked by opening it, and saved.
  r.level().Continue();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), "LevelEasy2");
  EXPECT_EQ(&r.store(), store) << "the first store survives";
  // EasyLevels counts from zero: entry 1 is level 2. The next line reads the same entry back from
  // the saved file.
  EXPECT_EQ(store->EasyLevels.get(1), 1);
  EXPECT_EQ(SaveSystem::LoadPlayer(r.world())->EasyLevels.get(1), 1);
  EXPECT_EQ(r.prefs().getInt("RestartsToAd"), 2);

  // Leave it unfinished: the continue button comes back to it.
  r.level().GoToMainMenu();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), names::MainMenuScene);
  EXPECT_EQ(r.prefs().getString("ActualScene"), "LevelEasy2");
  EXPECT_EQ(r.prefs().getString("ButtonEasyPressed"), "2");
  EXPECT_EQ(r.find<ContinueGameManager>("ContinueGameManager")->_sceneToContinue, "LevelEasy2");
  EXPECT_EQ(r.find<ConituneGameManagerUi>("ContinueGameManagerUi")->_sceneToContinue, "LevelEasy2");

  // The second continue button: into LevelEasy2 again, finish it, back to the menu.
  r.find<ConituneGameManagerUi>("ContinueGameManagerUi")->ContinueButton();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), "LevelEasy2");
  // Setting the flag takes the place of driving over the line. With it set, GoToMainMenu()
  // remembers the next level, so LevelEasy2 becomes LevelEasy3 and "2" becomes "3".
  r.find<FinishLine>(names::FinishLine)->IsFinished = true;
  r.level().GoToMainMenu();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), names::MainMenuScene);
  EXPECT_EQ(r.prefs().getString("ActualScene"), "LevelEasy3");
  EXPECT_EQ(r.prefs().getString("ButtonEasyPressed"), "3");
  r.find<ContinueGameManager>("ContinueGameManager")->ContinueButton();
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), "LevelEasy3");
  EXPECT_EQ(store->EasyLevels.get(2), 1);
  EXPECT_EQ(&r.store(), store);
  // The menu and the levels have been loaded several times by now, yet only one live store may
  // remain.
  EXPECT_EQ(r.storeObjects(), 1);
}

// Finishing a room's level 42 and leaving by the menu leaves "LevelEasy43" as the continue
// target; both continue buttons open what follows level 42 in the build order.
TEST(LevelFlow, TheMenuContinuesAfterARoomsLastLevelInTheNextRoom) {
  for (const char* button : {"ContinueGameManager", "ContinueGameManagerUi"}) {
    SCOPED_TRACE(button);
    GameRun r("LevelEasy42");
    r.find<FinishLine>(names::FinishLine)->IsFinished = true;
    r.level().GoToMainMenu();
    r.settle();
    ASSERT_EQ(r.world().activeSceneName(), names::MainMenuScene);
    EXPECT_EQ(r.prefs().getString("ActualScene"), "LevelEasy43");
    r.game->runFrames(1);
    EXPECT_EQ(r.find<TextDisplayManager>("TextDisplayManager")->_actualSelectedLv->text, "Kitchen - Level 1")
        << "the menu names what its continue button opens";
    LogCapture log;
    if (std::string(button) == "ContinueGameManager") r.find<ContinueGameManager>(button)->ContinueButton();
    else r.find<ConituneGameManagerUi>(button)->ContinueButton();
    r.settle();
    EXPECT_EQ(r.world().activeSceneName(), "LevelMedium1");
    EXPECT_EQ(r.prefs().getString("ActualScene"), "LevelMedium1");
  }
  // A name the game has no scene for opens the first level, with a line saying so.
  GameRun r;
  r.prefs().setString("ActualScene", "LevelAttic7");
  r.game->runFrames(1);
  LogCapture log;
  r.find<ContinueGameManager>("ContinueGameManager")->ContinueButton();
  r.settle();
  EXPECT_EQ(r.world().activeSceneName(), "LevelEasy1");
  EXPECT_TRUE(log.contains("no scene 'LevelAttic7'"));
}

TEST(LevelFlow, ContinueButtonsFollowOrKeepTheRememberedLevel) {
  GameRun r;
  // The two components differ in how they treat a change of "ActualScene": this one takes it over
  // within a frame, while the other holds on to the level it had before.
  auto* follows = r.find<ContinueGameManager>("ContinueGameManager");
  auto* keeps = r.find<ConituneGameManagerUi>("ContinueGameManagerUi");
  EXPECT_EQ(keeps->_sceneToContinue, "LevelEasy1");
  r.prefs().setString("ActualScene", "LevelEasy3");  // the level select picks another level
  r.game->runFrames(1);
  EXPECT_EQ(follows->_sceneToContinue, "LevelEasy3");
  EXPECT_EQ(keeps->_sceneToContinue, "LevelEasy1");
  // Loads the level it kept, although the preference names LevelEasy3 by now.
  keeps->ContinueButton();
  r.settle();
  EXPECT_EQ(r.world().activeSceneName(), "LevelEasy1");
}

TEST(LevelFlow, RestartPlainAndFromACheckpoint) {
  GameRun r("LevelEasy2");
  MainLevelManager* store = &r.store();
  const int before = r.prefs().getInt("RestartsToAd");
  // Set by hand in place of driving through a checkpoint. RestartLevel(true) keeps this flag and
  // raises CheckpointUsed; RestartLevel(false) clears both.
  store->CheckpointActive = true;
  r.level().RestartLevel(true);
  r.settle();
  ASSERT_EQ(r.world().activeSceneName(), "LevelEasy2");
  EXPECT_TRUE(store->CheckpointUsed);
  EXPECT_TRUE(store->CheckpointActive);
  r.level().RestartLevel(false);
  r.settle();
  EXPECT_FALSE(store->CheckpointUsed);
  EXPECT_FALSE(store->CheckpointActive);
  // Both restarts count, the one from the checkpoint included: a counter at 3 would now stand at
  // 1.
  EXPECT_EQ(r.prefs().getInt("RestartsToAd"), before - 2);

  // The plain reload of RestartScene: same level, nothing counted.
  r.find<RestartScene>(names::SceneManager)->RestartLevel();
  r.settle();
  EXPECT_EQ(r.world().activeSceneName(), "LevelEasy2");
  EXPECT_EQ(r.prefs().getInt("RestartsToAd"), before - 2);
  EXPECT_EQ(&r.store(), store);
}

TEST(LevelFlow, ALevelOpenedDirectlyHasItsOwnStore) {
  GameRun r("LevelEasy3");
  EXPECT_EQ(r.storeObjects(), 1);
  EXPECT_NE(DontDestroyMainLVManager::Instance(r.world()), nullptr);
  EXPECT_EQ(r.store().EasyLevels.get(2), 1);
  EXPECT_EQ(r.store().EasyLevels.get(0), 1) << "the fresh store's values";
  EXPECT_TRUE(r.store().Stickers.get(0));
}

TEST(LevelFlow, LaterStoreCopiesDestroyThemselvesAndChangeNothing) {
  GameRun r;
  MainLevelManager* store = &r.store();
  DontDestroyMainLVManager* keeper = DontDestroyMainLVManager::Instance(r.world());
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(&keeper->gameObject(), &store->gameObject());
  // Progress made during the run, different from the copies' authored values.
  store->Coins = 777;
  store->FirstStart = false;
  store->MediumLevels.set(4, 1);
  RefArray<int32_t> easy = store->EasyLevels;
  for (const char* scene : {"LevelEasy1", "MainMenu1", "LevelEasy3", "MainMenu1"}) {
    SCOPED_TRACE(scene);
    r.world().loadScene(scene);
    r.settle();
    EXPECT_EQ(r.storeObjects(), 1);
    EXPECT_EQ(&r.store(), store);
    EXPECT_EQ(DontDestroyMainLVManager::Instance(r.world()), keeper);
  }
  EXPECT_EQ(store->Coins, 777);
  EXPECT_FALSE(store->FirstStart) << "the store is created once per run";
  EXPECT_EQ(store->MediumLevels.get(4), 1);
  EXPECT_TRUE(store->EasyLevels.sameAs(easy));
  std::optional<PlayerData> saved = SaveSystem::LoadPlayer(r.world());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Coins, 777) << "the levels saved the surviving store";
}

TEST(LevelFlow, ProgressSurvivesARestartOfTheGame) {
  // Shared by both runs, while each run's preferences live in memory and end with its Game. What
  // the second run finds can therefore have come only through this folder.
  TempFolder data;
  auto run = [&](const std::function<void(Game&)>& f) {
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    // A local of the lambda, so the first game is fully shut down before the second one starts on
    // the same folder.
    Game g(o);
    ASSERT_TRUE(g.start());
    g.runFrames(2);
    f(g);
  };
  run([](Game& g) {
    MainLevelManager* m = g.world().find(names::MainLevelManager)->getComponent<MainLevelManager>();
    // A plain assignment that writes nothing by itself; the coins reach the file with the save
    // that StickerUnlock() makes.
    m->Coins = 120;
    m->StickerUnlock(4);  // saves at once
  });
  run([](Game& g) {
    MainLevelManager* m = g.world().find(names::MainLevelManager)->getComponent<MainLevelManager>();
    EXPECT_EQ(m->Coins, 120);
    EXPECT_TRUE(m->Stickers.get(4));
    EXPECT_TRUE(m->FirstStart);
  });
}
