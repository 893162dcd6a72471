/*
 * Exercises the store of coins, items, levels and record times together with its save file and the
 * reporting of times to leaderboards. Adding the component already loads the save; the first frame
 * then fills in what the save lacked, so a test must place its file before adding the store.
 * Purchases and new records write the file at once, while level unlocks wait for a later save.
 * Reported times get their answer in a following frame, which is why the tests run a frame before
 * they count result lines in the log.
 */
#include "progress/MainLevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "progress/SaveCodec.h"
#include "support/StoreWorld.h"

using namespace cr;
using testutil::readText;
using testutil::StoreWorld;

namespace {

MainLevelManager* addStore(StoreWorld& w) {
  return w.world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
}

// Call it before addStore, which loads the file; copy_file also throws if a save is already there.
void putSaveFile(StoreWorld& w, const std::string& fixture) {
  std::filesystem::copy_file(std::string(CR_FIXTURES_DIR) + "/savefiles/" + fixture, w.savePath());
}

}  // namespace

TEST(MainLevelManager, FirstRunWithoutSaveFile) {
  StoreWorld w;
  LogCapture log;
  MainLevelManager* m = addStore(w);
  w.frame();
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_TRUE(m->FirstStart);
  for (const RefArray<bool>* items : {&m->Stickers, &m->SteeringWheels, &m->Pedals, &m->GearBoxes})
    EXPECT_TRUE(items->get(0));
  for (const RefArray<float>* r :
       {&m->EasyRecords, &m->MediumRecords, &m->HardRecords, &m->VeryHardRecords, &m->UltraHardRecords}) {
    ASSERT_EQ(r->size(), 43u);
    EXPECT_TRUE(std::all_of(r->vec()->begin(), r->vec()->end(), [](float v) { return v == 0.f; }));
  }
  EXPECT_FALSE(std::filesystem::exists(w.savePath())) << "loading writes nothing";
}

TEST(MainLevelManager, OldSaveWithoutRecordsGetsFreshRecordsArrays) {
  StoreWorld w;
  putSaveFile(w, "old_17_members.vardoData");
  std::optional<PlayerData> onDisk = SaveSystem::LoadPlayer(w.data.path());
  ASSERT_TRUE(onDisk);
  MainLevelManager* m = addStore(w);
  EXPECT_TRUE(m->EasyRecords.isNull()) << "absent until the store starts";
  EXPECT_EQ(m->Coins, onDisk->Coins);
  w.frame();
  for (const RefArray<float>* r :
       {&m->EasyRecords, &m->MediumRecords, &m->HardRecords, &m->VeryHardRecords, &m->UltraHardRecords})
    EXPECT_EQ(*r, RefArray<float>(43, 0.f));
}

TEST(MainLevelManager, FirstItemIsOwnedAfterLoadButTheFileChangesOnlyAtTheNextSave) {
  StoreWorld w;
  // A default store supplies valid values for the other members; the two arrays replaced next are
  // all false, so a true entry 0 can come only from the store, not from the file.
  PlayerData d = MainLevelManager().toPlayerData();
  d.Stickers = RefArray<bool>(36, false);
  d.GearBoxes = RefArray<bool>(7, false);
  d.Coins = 55;
  ASSERT_TRUE(SaveSystem::writeSaveFile(w.savePath(), d));
  const std::string before = readText(w.savePath());

  MainLevelManager* m = addStore(w);
  w.frame();
  EXPECT_TRUE(m->Stickers.get(0));
  EXPECT_TRUE(m->GearBoxes.get(0));
  EXPECT_EQ(m->Coins, 55);
  EXPECT_EQ(readText(w.savePath()), before);

  m->SavePlayerData();
  std::optional<PlayerData> after = SaveSystem::LoadPlayer(w.data.path());
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->Stickers.get(0));
}

TEST(MainLevelManager, UnreadableSaveFileIsAFreshStore) {
  StoreWorld w;
  // The explicit length 7 is needed: the bytes begin with a NUL, at which a plain C string would
  // end empty.
  testutil::writeText(w.savePath(), std::string("\0\1\0\0\0\xff\xff", 7));
  MainLevelManager* m = addStore(w);
  w.frame();
  EXPECT_EQ(m->EasyLevels, MainLevelManager().EasyLevels);
  EXPECT_EQ(m->Coins, 0);
  // The first save keeps the unreadable bytes beside the new save file.
  m->Coins = 5;
  m->SavePlayerData();
  EXPECT_EQ(SaveSystem::LoadPlayer(w.data.path())->Coins, 5);
  int setAside = 0;
  // rfind with position 0 is a starts-with test, and the sum grows only for a file whose bytes
  // match, so 1 means one intact copy.
  for (const auto& e : std::filesystem::directory_iterator(w.data.path()))
    if (e.path().filename().string().rfind("playerSave.vardoData.bad-", 0) == 0)
      setAside += readText(e.path()) == std::string("\0\1\0\0\0\xff\xff", 7);
  EXPECT_EQ(setAside, 1);
}

TEST(MainLevelManager, LevelAndBonusCoinUnlocksPickByExactDifficulty) {
  struct Case {
    const char* difficulty;
    int number;
    int levelEntry;  // entry of the level array that becomes 1, -1: none
    int coinEntry;   // entry of the bonus-coin flags that becomes true, -1: none
    bool wrongName;
  };
  // The two unlocks index differently: level n opens entry n - 1, while its coin flag is entry n.
  // Number 43 thus reaches level entry 42 but lies past the coin flags, and number 0 reaches coin
  // entry 0 but no level.
  const Case cases[] = {
      {"Easy", 1, 0, 1, false},    {"Easy", 43, 42, -1, false},    {"UltraHard", 42, 41, 42, false},
      {"Medium", 0, -1, 0, false}, {"Hard", 44, -1, -1, false},    {"easy", 1, -1, -1, true},
      {"", 3, -1, -1, true},       {"VeryHard ", 3, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.difficulty) + " " + std::to_string(c.number));
    StoreWorld w;
    MainLevelManager* m = addStore(w);
    // Zeroes make the unlock of entry 0 visible and match the value written back when the change
    // is undone.
    m->EasyLevels = RefArray<int32_t>(43, 0);
    const PlayerData before = m->toPlayerData();
    // Copying a PlayerData shares its arrays with the store, so the ten arrays the unlocks may
    // touch are duplicated; otherwise the expected value would change along with the store.
    PlayerData copy = before;
    for (auto* a :
         {&copy.EasyLevels, &copy.MediumLevels, &copy.HardLevels, &copy.VeryHardLevels, &copy.UltraHardLevels})
      *a = RefArray<int32_t>::of(*a->vec());
    for (auto* a : {&copy.EasyLevelsExtraCoins, &copy.MediumLevelsExtraCoins, &copy.HardLevelsExtraCoins,
                    &copy.VeryHardLevelsExtraCoins, &copy.UltraHardLevelsExtraCoins})
      *a = RefArray<bool>::of(*a->vec());

    LogCapture log;
    m->LevelUnlock(c.difficulty, c.number);
    m->ExtraCoinsUnlock(c.difficulty, c.number);
    EXPECT_EQ(log.count(kWrongDifficultyLine), c.wrongName ? 2 : 0);
    RefArray<int32_t>* levels = m->levelsOf(c.difficulty);
    RefArray<bool>* coins = m->extraCoinsOf(c.difficulty);
    // Rows with a wrong name carry -1 in both entries, so the pointers looked up for them are not
    // followed.
    if (c.levelEntry >= 0) {
      EXPECT_EQ(levels->get(c.levelEntry), 1);
      levels->set(c.levelEntry, 0);
    }
    if (c.coinEntry >= 0) {
      EXPECT_TRUE(coins->get(c.coinEntry));
      coins->set(c.coinEntry, false);
    }
    // Undoing the expected change gives back the store as it was: nothing else moved.
    EXPECT_EQ(m->toPlayerData(), copy);
    EXPECT_FALSE(std::filesystem::exists(w.savePath())) << "unlocking a level does not save by itself";
  }
}

TEST(MainLevelManager, ItemPurchasesSaveBeforeReturning) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  w.frame();
  // 35 is the last of the 36 stickers; the file is read back right after the call, with no frame
  // or explicit save between.
  m->StickerUnlock(35);
  std::optional<PlayerData> saved = SaveSystem::LoadPlayer(w.data.path());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Stickers.get(35));
  m->SteeringWheelUnlock(6);
  m->PedalsUnlock(3);
  m->GearBoxUnlock(1);
  saved = SaveSystem::LoadPlayer(w.data.path());
  EXPECT_TRUE(saved->SteeringWheels.get(6));
  EXPECT_TRUE(saved->Pedals.get(3));
  EXPECT_TRUE(saved->GearBoxes.get(1));

  // An item number outside its array changes nothing and writes nothing.
  const std::string before = readText(w.savePath());
  LogCapture log;
  m->StickerUnlock(36);
  m->GearBoxUnlock(-1);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(m->Stickers.size(), 36u);
  EXPECT_EQ(readText(w.savePath()), before);
}

TEST(MainLevelManager, SkipStopsAtZeroAndRandomCoinsDrawsOneToNineteen) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  m->SkipsAmount = 1;
  m->Skip();
  EXPECT_EQ(m->SkipsAmount, 0);
  m->Skip();
  EXPECT_EQ(m->SkipsAmount, 0);

  // Both start values lie outside the range, so the first draw replaces them. With even odds over
  // 19 values, 2000 draws miss one end with a chance of (18/19)^2000, which is practically zero.
  int lowest = 100, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    int before = m->Coins;
    m->RandomCoins();
    lowest = std::min(lowest, m->Coins - before);
    highest = std::max(highest, m->Coins - before);
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 19);
}

TEST(MainLevelManager, CoinsSaturateAtTheEndsOfTheirRange) {
  MainLevelManager m;
  struct Case {
    int32_t balance;
    int64_t amount;
    int32_t after;
  };
  // The amount is 64-bit and the balance 32-bit: 2147483644 + 5 would be 2147483649, so the
  // balance stops at 2147483647. The lowest balance is written as a subtraction because 2147483648
  // does not fit an int.
  for (const Case& c : {Case{2147483647 - 3, 5, 2147483647}, Case{2147483647, 1000, 2147483647},
                        Case{-2147483647 - 1, -2, -2147483647 - 1}, Case{10, -3, 7}, Case{0, 0, 0}}) {
    m.Coins = c.balance;
    m.addCoins(c.amount);
    EXPECT_EQ(m.Coins, c.after) << c.balance << " + " << c.amount;
  }
}

TEST(MainLevelManager, SaveAndLoadReturnEveryMemberExactly) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  m->EasyRecords.set(1, 12.345f);
  m->HardRecords.set(42, -3.5f);
  // This is the smallest positive float, a subnormal; a save that flushed such values to zero
  // would lose it.
  m->UltraHardRecords.set(7, 1.401298e-45f);
  m->MediumLevels.set(5, -7);
  m->Coins = -2147483647 - 1;
  m->SkipsAmount = 2147483647;
  m->AdsDisabled = true;
  m->VeryHardLevelsExtraCoins.set(42, true);
  ASSERT_TRUE(SaveSystem::SavePlayer(*m));
  std::optional<PlayerData> back = SaveSystem::LoadPlayer(w.world);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m->toPlayerData());
  EXPECT_EQ(back->EasyRecords.get(1), 12.345f);

  // The store takes the loaded arrays over by reference.
  MainLevelManager fresh;
  fresh.takeOver(*back);
  EXPECT_TRUE(fresh.EasyRecords.sameAs(back->EasyRecords));
  EXPECT_TRUE(fresh.toPlayerData().Stickers.sameAs(back->Stickers));
}

TEST(MainLevelManager, FailedSaveIsOneLogLineAndReportsFailure) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  w.world.services().dataDir = w.data / "gone";  // a folder that does not exist
  LogCapture log;
  EXPECT_FALSE(SaveSystem::SavePlayer(*m));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("previous save is kept"), std::string::npos) << log.lines()[0];
}

// A lap the provider refused says why on the same result line.
TEST(MainLevelManager, ARefusedLapsResultLineSaysWhy) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  w.frame();
  w.services.setSignedIn(true);
  w.services.refuseLapsWith = "rejected: lap differs";
  LogCapture log;
  m->Records("Easy", 3, 12.3456f);
  w.frame();
  EXPECT_EQ(log.count("failed of update rankings (rejected: lap differs)"), 1);
  m->EasyRecords.set(4, 20.f);
  // Levels 3 and 4 are the Easy times above 1 s in the group 1 to 10, so two reports are refused.
  // Both lines show 11, the loop counter's value once the loop is over.
  m->RecordsAutoUpdate("Easy", 4);
  w.frame();
  EXPECT_EQ(log.count("failed of update rankings 11 (rejected: lap differs)"), 2);
}

TEST(MainLevelManager, RecordsKeepTheBestTimeAndReportBoardsOnly) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  w.frame();
  w.services.setSignedIn(true);
  LogCapture log;

  m->Records("Easy", 3, 12.3456f);  // first time on a level with a board: stored and reported
  EXPECT_EQ(m->EasyRecords.get(3), 12.3456f);
  ASSERT_EQ(w.services.reports.size(), 1u);
  // The score is the time in milliseconds with the fraction cut: 12.3456 s gives 12345, not the
  // rounded 12346.
  EXPECT_EQ(w.services.reports[0].score, 12345);
  EXPECT_EQ(w.services.reports[0].boardId, "CarpetRally_Easy_03");
  ASSERT_TRUE(SaveSystem::LoadPlayer(w.world));
  EXPECT_EQ(SaveSystem::LoadPlayer(w.world)->EasyRecords.get(3), 12.3456f) << "saved before reporting";
  w.frame();
  EXPECT_EQ(log.count("success of update rankings"), 1);

  m->Records("Easy", 3, 12.3456f);  // equal: nothing
  m->Records("Easy", 3, 13.f);      // worse: nothing
  EXPECT_EQ(w.services.reports.size(), 1u);
  EXPECT_EQ(m->EasyRecords.get(3), 12.3456f);

  m->Records("Easy", 3, 9.5f);  // better
  EXPECT_EQ(m->EasyRecords.get(3), 9.5f);
  ASSERT_EQ(w.services.reports.size(), 2u);
  EXPECT_EQ(w.services.reports[1].score, 9500);

  m->Records("Easy", 21, 30.f);  // no board past level 20 of "Easy"
  m->Records("Hard", 11, 30.f);  // nor past level 10 of "Hard"
  EXPECT_EQ(m->EasyRecords.get(21), 30.f);
  EXPECT_EQ(m->HardRecords.get(11), 30.f);
  EXPECT_EQ(SaveSystem::LoadPlayer(w.world)->HardRecords.get(11), 30.f);
  EXPECT_EQ(w.services.reports.size(), 2u);

  m->Records("UltraHard", 10, 40.f);
  EXPECT_EQ(w.services.reports.back().boardId, "CarpetRally_UltraHard_10");

  m->Records("hard", 2, 1.f);
  EXPECT_EQ(log.count(kWrongDifficultyLine), 1);

  w.frame();
  // Two Easy times and one UltraHard time; the times without a board, the slower ones and the
  // wrong name add no line.
  EXPECT_EQ(log.count("success of update rankings"), 3);
  w.services.setSignedIn(false);  // the platform refuses: only the failure line
  // The record is kept even though the platform refuses the report, since storing comes first.
  m->Records("Medium", 20, 5.f);
  w.frame();
  EXPECT_EQ(log.count("failed of update rankings"), 1);
  EXPECT_EQ(m->MediumRecords.get(20), 5.f);
}

TEST(MainLevelManager, RecordsAutoUpdateReReportsTheLevelsGroup) {
  StoreWorld w;
  MainLevelManager* m = addStore(w);
  w.frame();
  for (int n = 1; n <= 42; ++n) {
    m->EasyRecords.set(n, 10.f + n);
    m->HardRecords.set(n, 20.f + n);
  }
  m->EasyRecords.set(12, 1.0f);  // exactly 1 s: never re-reported
  m->EasyRecords.set(13, 0.f);   // no record

  struct Case {
    const char* difficulty;
    int scene;
    std::vector<int> levels;
  };
  auto range = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  std::vector<int> easy11to20 = {11, 14, 15, 16, 17, 18, 19, 20};
  std::vector<int> easy1to20 = range(1, 11);
  // The second list begins with 11, which the first already ends with, so its first element is
  // skipped: the result is 1 to 11, then 14 to 20.
  easy1to20.insert(easy1to20.end(), easy11to20.begin() + 1, easy11to20.end());
  // The scene picks the group of levels: 4 gives 1 to 10 and 15 gives 11 to 20, while 30, past the
  // last board, gives the levels that have one, which is 1 to 20 for Easy and 1 to 10 for Hard.
  const Case cases[] = {
      {"Easy", 4, range(1, 10)},  {"Easy", 15, easy11to20}, {"Easy", 30, easy1to20},
      {"Hard", 30, range(1, 10)}, {"Medium", 1, {}},  // no Medium records
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.difficulty) + " " + std::to_string(c.scene));
    w.services.reports.clear();
    m->RecordsAutoUpdate(c.difficulty, c.scene);
    std::vector<int> reported;
    // The board id ends in a two-digit level, so CarpetRally_Easy_03 becomes 3; comparing the
    // lists checks the order too.
    for (auto& r : w.services.reports) reported.push_back(std::stoi(r.boardId.substr(r.boardId.size() - 2)));
    EXPECT_EQ(reported, c.levels);
  }

  // The result lines carry the loop counter's end value: the results arrive after the loop.
  w.frame();  // the results of the cases above
  w.services.setSignedIn(true);
  // Capture begins after the frame above, so late answers from the earlier cases are not counted
  // among the ten.
  LogCapture log;
  w.services.reports.clear();
  m->RecordsAutoUpdate("Hard", 3);
  w.frame();
  EXPECT_EQ(log.count("success of update rankings 11"), 10);

  // No network: nothing at all. An unknown difficulty: the store's line.
  w.network.online = false;
  w.services.reports.clear();
  m->RecordsAutoUpdate("Easy", 1);
  EXPECT_TRUE(w.services.reports.empty());
  w.network.online = true;
  m->RecordsAutoUpdate("Nightmare", 1);
  EXPECT_EQ(log.count(kWrongDifficultyLine), 1);
  EXPECT_TRUE(w.services.reports.empty());
}
