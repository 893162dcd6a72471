/*
 * Exercises the object that runs a level scene: how it reads its identity from the scene name,
 * what opening, leaving, continuing and restarting write to the store, the preferences and the
 * save file, and which scene follows. A typical test builds a LevelWorld, opens a level, calls a
 * button action, then calls settle() so that the requested load takes place before the results are
 * read. The store outlives these loads while the scene's own objects are replaced. The last two
 * tests cover the plain reload and the end-of-game freeze.
 */
#include "level/ActualScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/ObjectNames.h"
#include "level/EndOfGame.h"
#include "level/FinishLine.h"
#include "level/RestartScene.h"
#include "level/SceneFlow.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"
#include "support/StoreWorld.h"

using namespace cr;
using testutil::StoreWorld;

namespace {

// A level scene as the game has it: the store (surviving from an earlier scene), the scene
// manager and the finish line.
struct LevelWorld : StoreWorld {
  MainLevelManager* store = nullptr;
  LevelWorld() {
    GameObject* s = world.createObject(std::string(names::MainLevelManager));
    // Without this the first scene load would destroy the store, and the pointer kept here would
    // dangle.
    world.dontDestroyOnLoad(s);
    store = s->addComponent<MainLevelManager>();
    // Positions count from 0, so LevelVeryHard12 has index 3. Opening by name does not depend on
    // this list: LevelEasy and Level,Hard7 are registered below but not listed here.
    world.setBuildOrder({"MainMenu1", "LevelEasy5", "LevelEasy6", "LevelVeryHard12", "LevelEasy42", "MainMenu1x"});
    auto level = [](World& w) {
      w.createDetached(std::string(names::SceneManager), nullptr)->addComponent<ActualScene>();
      w.createDetached(std::string(names::FinishLine), nullptr)->addComponent<FinishLine>();
    };
    for (const char* n : {"LevelEasy5", "LevelEasy6", "LevelVeryHard12", "LevelEasy42", "LevelEasy", "Level,Hard7",
                          "LevelLevelMedium3", "Leveleasy2", "LevelHard99999999999"})
      scenes[n] = level;
    // The menu is an empty scene, so preferences read after going there are still what the level
    // left.
    scenes[std::string(names::MainMenuScene)] = [](World&) {};
  }
  bool open(const std::string& name) {
    if (!world.loadSceneNow(name)) return false;
    // The load creates the objects; this frame runs their start, which does the unlocking and
    // writing the tests look for.
    frame();
    return true;
  }
  // Needs an open level scene. The reference ends with that scene, so fetch it again after a load.
  ActualScene& scene() { return *world.find(names::SceneManager)->getComponent<ActualScene>(); }
  FinishLine& finish() { return *world.find(names::FinishLine)->getComponent<FinishLine>(); }
  // Runs the frame that performs a load requested by a button.
  void settle() {
    // The first frame performs the load, the second runs the new scene's start.
    frame();
    frame();
  }
};

}  // namespace

TEST(ActualScene, IdentityComesFromTheSceneName) {
  struct Case {
    const char* name;
    int number;
    const char* noDigits;
    const char* difficulty;
  };
  // LevelVeryHard12 splits into the number 12, the name LevelVeryHard and the difficulty VeryHard,
  // which gives the key ButtonVeryHardPressed. A comma stays in the difficulty, and a doubled
  // Level prefix is dropped whole.
  const Case cases[] = {
      {"LevelVeryHard12", 12, "LevelVeryHard", "VeryHard"},
      {"LevelEasy42", 42, "LevelEasy", "Easy"},
      {"Level,Hard7", 7, "Level,Hard", ",Hard"},
      {"LevelLevelMedium3", 3, "LevelLevelMedium", "Medium"},
      {"LevelEasy", 0, "LevelEasy", "Easy"},             // no digit: no level number
      {"LevelHard99999999999", 0, "LevelHard", "Hard"},  // past 32 bits: no level number either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld w;
    LogCapture log;
    ASSERT_TRUE(w.open(c.name));
    ActualScene& a = w.scene();
    EXPECT_EQ(a.ActualSceneOpened, c.name);
    EXPECT_EQ(a.SceneNumber, c.number);
    EXPECT_EQ(a.levelNameNoDigits(), c.noDigits);
    EXPECT_EQ(a.LevelDifficulty, c.difficulty);
    EXPECT_EQ(a.buttonPrefs(), std::string("Button") + c.difficulty + "Pressed");
    EXPECT_EQ(w.prefs.getString("ActualScene"), c.name);
    // The scene name is stored in every case, but the button key only when there is a level
    // number: LevelEasy and the overlong number leave it unwritten.
    EXPECT_EQ(w.prefs.hasKey(a.buttonPrefs()), c.number != 0);
  }
}

TEST(ActualScene, OpeningALevelUnlocksRemembersAndSaves) {
  LevelWorld w;
  ASSERT_TRUE(w.open("LevelVeryHard12"));
  // Unlock slots count from 0, so level 12 is slot 11.
  EXPECT_EQ(w.store->VeryHardLevels.get(11), 1);
  EXPECT_EQ(w.prefs.getString("ActualScene"), "LevelVeryHard12");
  EXPECT_EQ(w.prefs.getString("ButtonVeryHardPressed"), "12");
  EXPECT_EQ(w.scene().sceneIndex(), 3);
  // Reads the save file back instead of the store, which shows that opening the level wrote it.
  std::optional<PlayerData> saved = SaveSystem::LoadPlayer(w.world);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->VeryHardLevels.get(11), 1);

  // A difficulty that is not one of the five unlocks nothing: the store's line.
  LevelWorld bad;
  // The capture has to exist before the level opens, because the line is logged during its start.
  LogCapture log;
  ASSERT_TRUE(bad.open("Level,Hard7"));
  EXPECT_EQ(log.count(kWrongDifficultyLine), 1);
  EXPECT_EQ(bad.store->toPlayerData(), MainLevelManager().toPlayerData());
}

TEST(ActualScene, LeavingForTheMenuPointsTheContinueButton) {
  struct Case {
    const char* level;
    bool finished;
    const char* actualScene;
    const char* button;
  };
  // A finished level points to its number plus one, with no look at the build order: 42 becomes 43
  // though no such scene is listed. storedSceneToOpen resolves such a name later.
  const Case cases[] = {
      {"LevelEasy5", false, "LevelEasy5", "5"},
      {"LevelEasy5", true, "LevelEasy6", "6"},
      {"LevelEasy42", true, "LevelEasy43", "43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + (c.finished ? " finished" : " unfinished"));
    LevelWorld w;
    ASSERT_TRUE(w.open(c.level));
    w.finish().IsFinished = c.finished;
    w.store->Coins = 31;  // changed during play: the exit saves it
    w.scene().GoToMainMenu();
    // Read before settle(), so the save must happen inside the call and not during the load.
    EXPECT_EQ(SaveSystem::LoadPlayer(w.world)->Coins, 31);
    w.settle();
    EXPECT_EQ(w.world.activeSceneName(), names::MainMenuScene);
    EXPECT_EQ(w.prefs.getString("ActualScene"), c.actualScene);
    EXPECT_EQ(w.prefs.getString("ButtonEasyPressed"), c.button);
  }
}

TEST(ActualScene, ContinueAndRestartCountTowardsTheNextAdUnlessAdFree) {
  for (bool adFree : {false, true}) {
    SCOPED_TRACE(adFree ? "ad-free" : "with ads");
    LevelWorld w;
    w.store->AdsDisabled = adFree;
    // With ads, Continue lowers the 1 to 0 and the restart lowers it to -1; ad-free it stays 1.
    w.prefs.setInt("RestartsToAd", 1);
    ASSERT_TRUE(w.open("LevelEasy5"));
    w.store->CheckpointActive = w.store->CheckpointUsed = true;
    w.scene().Continue();
    EXPECT_FALSE(w.store->CheckpointActive);
    EXPECT_FALSE(w.store->CheckpointUsed);
    w.settle();
    EXPECT_EQ(w.world.activeSceneName(), "LevelEasy6");
    // Slot 5 is LevelEasy6.
    EXPECT_EQ(w.store->EasyLevels.get(5), 1) << "the next level was opened";
    w.scene().RestartLevel(false);
    w.settle();
    EXPECT_EQ(w.world.activeSceneName(), "LevelEasy6");
    EXPECT_EQ(w.prefs.getInt("RestartsToAd"), adFree ? 1 : -1) << "the counter goes below 0";
  }
}

TEST(ActualScene, RestartFromACheckpointAndThenPlain) {
  LevelWorld w;
  ASSERT_TRUE(w.open("LevelEasy6"));
  // Kept only to compare addresses; the object is gone after the load.
  ActualScene* first = &w.scene();
  w.store->CheckpointActive = true;  // a checkpoint was reached
  w.store->LastCheckpointName = "Checkpoint2";
  first->RestartLevel(true);
  w.settle();
  EXPECT_NE(&w.scene(), first) << "the level was loaded anew";
  EXPECT_TRUE(w.store->CheckpointUsed);
  // This scene has no car to place on the gate, so the restart point is not used up and stays
  // active.
  EXPECT_TRUE(w.store->CheckpointActive);
  EXPECT_EQ(w.store->LastCheckpointName, "Checkpoint2");
  w.scene().RestartLevel(false);
  w.settle();
  EXPECT_FALSE(w.store->CheckpointUsed);
  EXPECT_FALSE(w.store->CheckpointActive);
}

// Continue goes on in build order, from a room's level 42 to the next room's level 1; after the
// last scene of the build order there is no scene to load, and the player goes back to the menu.
TEST(ActualScene, ContinueFollowsTheBuildOrderAcrossRoomsAndEndsAtTheMenu) {
  struct Case {
    const char* level;
    const char* opens;
  };
  for (const Case& c : {Case{"LevelEasy42", "LevelMedium1"}, Case{"LevelVeryHard42", "LevelUltraHard1"},
                        Case{"LevelUltraHard42", "MainMenu1"}}) {
    SCOPED_TRACE(c.level);
    LevelWorld w;
    for (const char* n : {"LevelEasy42", "LevelMedium1", "LevelVeryHard42", "LevelUltraHard1", "LevelUltraHard42"})
      w.scenes[n] = w.scenes["LevelEasy5"];
    // Replaces the constructor's order, so that each level 42 is followed by the next room's level
    // 1, or by nothing.
    w.world.setBuildOrder(
        {"MainMenu1", "LevelEasy42", "LevelMedium1", "LevelVeryHard42", "LevelUltraHard1", "LevelUltraHard42"});
    ASSERT_TRUE(w.open(c.level));
    w.store->CheckpointActive = true;
    w.scene().Continue();
    w.settle();
    EXPECT_EQ(w.world.activeSceneName(), c.opens);
    EXPECT_FALSE(w.store->CheckpointActive);
    EXPECT_TRUE(std::filesystem::exists(w.savePath())) << "continuing saves first";
    if (std::string(c.opens) == "MainMenu1") {
      // No further level starts in this case, so both keys keep what opening LevelUltraHard42
      // wrote.
      EXPECT_EQ(w.prefs.getString("ActualScene"), "LevelUltraHard42") << "the menu's continue stays on it";
      EXPECT_EQ(w.prefs.getString("ButtonUltraHardPressed"), "42");
    } else {
      EXPECT_EQ(w.prefs.getString("ActualScene"), c.opens) << "the next level is open";
    }
  }
}

TEST(ActualScene, StoredSceneNamesAreCheckedAgainstTheBuildOrder) {
  LevelWorld w;
  w.world.setBuildOrder({"MainMenu1", "LevelEasy41", "LevelEasy42", "LevelMedium1", "LevelUltraHard42"});
  struct Case {
    const char* stored;
    const char* opens;
  };
  // LevelEasy43 follows the listed LevelEasy42 and so opens the scene after it, LevelMedium1.
  // Nothing comes after LevelUltraHard42, so 43 there falls back to 42. LevelMedium43 gives an
  // empty name, as LevelMedium42 is not listed.
  for (const Case& c : {Case{"LevelEasy41", "LevelEasy41"}, Case{"LevelEasy43", "LevelMedium1"},
                        Case{"LevelUltraHard43", "LevelUltraHard42"}, Case{"LevelMedium43", ""},
                        Case{"LevelEasy44", ""}, Case{"LevelEasy2", ""}, Case{"", ""}, Case{"../LevelEasy1", ""}})
    EXPECT_EQ(storedSceneToOpen(w.world, c.stored), c.opens) << c.stored;
  EXPECT_EQ(nextBuildIndex(w.world, 3), 4);
  EXPECT_EQ(nextBuildIndex(w.world, 4), -1);
  // An index of -1, for a scene outside the order, must not turn into 0, which is the menu.
  EXPECT_EQ(nextBuildIndex(w.world, -1), -1);
}

TEST(ActualScene, MissingStoreStopsTheStepWithALogLine) {
  // A bare StoreWorld, since LevelWorld would create the store.
  StoreWorld w;
  w.scenes["LevelEasy2"] = [](World& world) {
    world.createDetached(std::string(names::SceneManager), nullptr)->addComponent<ActualScene>();
    world.createDetached(std::string(names::FinishLine), nullptr)->addComponent<FinishLine>();
  };
  LogCapture log;
  ASSERT_TRUE(w.world.loadSceneNow("LevelEasy2"));
  w.frame();
  EXPECT_TRUE(log.contains("no MainLevelManager"));
  GameObject* sm = w.world.find(names::SceneManager);
  sm->getComponent<ActualScene>()->GoToMainMenu();
  w.frame();
  EXPECT_EQ(w.world.activeSceneName(), "LevelEasy2");
  EXPECT_FALSE(std::filesystem::exists(w.savePath()));
}

TEST(RestartScene, ReloadsWithoutAnyBookkeeping) {
  LevelWorld w;
  ASSERT_TRUE(w.open("LevelEasy5"));
  GameObject* o = w.world.createObject("Restart");
  RestartScene* r = o->addComponent<RestartScene>();
  w.frame();
  w.store->CheckpointActive = true;
  const PrefMap prefsBefore = w.prefs.values();
  w.world.services().dataDir = w.data / "nowhere";  // any save would fail and log
  LogCapture log;
  r->RestartLevel();
  // One frame only: the load is done, but the new level's start, which saves, has not run. The
  // data folder must be restored before the next frame.
  w.frame();
  EXPECT_EQ(w.world.activeSceneName(), "LevelEasy5");
  EXPECT_EQ(w.world.find("Restart"), nullptr) << "the scene was loaded anew";
  EXPECT_TRUE(w.store->CheckpointActive);
  EXPECT_FALSE(log.contains("previous save is kept")) << "no save";
  w.world.services().dataDir = w.data.path();
  w.frame();  // the new level's start writes its own keys again, to the same values
  EXPECT_EQ(w.prefs.values(), prefsBefore);
}

TEST(EndOfGame, HidesTheEngineSoundAndFreezesTime) {
  StoreWorld w;
  GameObject* engine = w.world.createObject(std::string(names::EngineAudio));
  GameObject* end = w.world.createObject("EndOfGame");
  // Inactive before the component is added, so the first frame can show that nothing happens until
  // the object is activated.
  end->setActive(false);
  end->addComponent<EndOfGame>()->_engine = engine;
  w.frame();
  EXPECT_TRUE(engine->activeSelf());
  EXPECT_EQ(w.world.time().timeScale, 1.f);
  end->setActive(true);
  w.frame();
  EXPECT_FALSE(engine->activeSelf());
  EXPECT_EQ(w.world.time().timeScale, 0.f);
}
