/*
 * Runs the services tool on data folders filled through the game's own local provider, then checks
 * its exit codes, its output and the data it leaves behind. A small wrapper turns the provider's
 * request-and-poll calls into blocking ones, so each step can rely on the one before. The wrapper
 * that fills a folder is destroyed before the tool runs on it, and where a test reads the data
 * back it opens a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "online/CloudSaveString.h"
#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/sqlite/LocalGameServices.h"
#include "progress/MainLevelManager.h"
#include "support/ServicesToolRun.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::runServicesTool;
using testutil::TempFolder;
using testutil::ToolRun;

// A data folder's provider, used the way the game uses it: requests, then polls until answered.
class Services {
 public:
  explicit Services(const std::string& folder) : _gs(createLocalGameServices(folder, _clock)) {}

  // Signing out first lets one provider change players, as the board test does with Ann and then
  // Bob. The prompt has to be set before authenticate, because its answer supplies the name.
  void signInAs(const std::string& name) {
    _gs->signOut();
    _gs->setNamePrompt([name](const std::string&, auto answer) { answer(name); });
    _gs->authenticate(false, nullptr);
    settle();
  }
  void report(const std::string& board, int64_t ms) {
    _gs->reportScore(ms, board, nullptr);
    settle();
  }
  SnapshotHandle open() {
    SnapshotHandle h;
    // The callback writes to the local h, so settle() has to run before h is returned.
    _gs->openSnapshot("MyFileName", [&](SnapshotStatus, SnapshotHandle got) { h = got; });
    settle();
    return h;
  }
  void commit(const std::string& text) {
    // open() settles by itself while the arguments are evaluated, so the handle is ready before
    // the commit request goes out.
    _gs->commitSnapshot(open(), "Game Updated at: 24/12/2026 05:00:00", std::vector<uint8_t>(text.begin(), text.end()),
                        nullptr);
    settle();
  }
  std::pair<std::string, std::string> snapshot() {  // bytes, description
    SnapshotHandle h = open();
    std::string bytes;
    _gs->readSnapshot(h, [&](SnapshotStatus, std::vector<uint8_t> b) { bytes.assign(b.begin(), b.end()); });
    settle();
    return {bytes, h.description};
  }

 private:
  // Each round waits for the work, then polls for the answers, and repeats while requests are
  // pending. The limit of ten rounds keeps a request that stays pending from looping forever.
  void settle() {
    for (int i = 0; i < 10 && _gs->pendingRequests() > 0; ++i) {
      _gs->waitUntilIdle();
      _gs->poll();
    }
  }
  // Declared before _gs because the constructor hands it to the provider; members are destroyed in
  // reverse order, so the provider goes first.
  SystemClock _clock;
  std::unique_ptr<LocalGameServices> _gs;
};

std::string progressString() {
  MainLevelManager store;
  store.ownFirstItems();
  store.createMissingRecords();
  PlayerData data = store.toPlayerData();
  // Gives the text a field that the refusal test can find as |4321| and negate.
  data.Coins = 4321;
  return buildCloudSaveString(data, Culture::invariant());
}

TEST(ServicesTool, BoardsShowLevelEntriesTimesAndThePlayersOwnPlace) {
  TempFolder data;
  {
    Services s(data.path());
    s.signInAs("Ann");
    s.report("CarpetRally_Easy_03", 42123);
    s.report("CarpetRally_Hard_10", 61005);
    s.signInAs("Bob");
    s.report("CarpetRally_Easy_03", 83456);
  }
  // Bob signed in last, so he is the "you" of the output: second on the Easy board, absent from
  // the Hard one. Scores are milliseconds: 83456 is 60000 + 23456, shown as 1:23.456.
  ToolRun all = runServicesTool({"boards", "--data-dir", data.path()});
  ASSERT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.out,
            "CarpetRally_Easy_03 (Easy level 3): 2 entries\n"
            "     1  0:42.123  Ann\n"
            "     2  1:23.456  Bob\n"
            "  you: rank 2, 1:23.456\n"
            "CarpetRally_Hard_10 (Hard level 10): 1 entry\n"
            "     1  1:01.005  Ann\n"
            "  you: no time on this board\n");

  ToolRun one = runServicesTool({"boards", "CarpetRally_Hard_10", "--data-dir", data.path()});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out.find("Easy"), std::string::npos);
  EXPECT_NE(one.out.find("Hard level 10"), std::string::npos);
  // A known board without scores still succeeds, unlike the unknown name below.
  ToolRun empty = runServicesTool({"boards", "CarpetRally_Medium_20", "--data-dir", data.path()});
  EXPECT_EQ(empty.code, 0);
  EXPECT_NE(empty.out.find("(Medium level 20): 0 entries"), std::string::npos) << empty.out;

  ToolRun unknown = runServicesTool({"boards", "CarpetRally_Hard_11", "--data-dir", data.path()});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_NE(unknown.err.find("unknown board 'CarpetRally_Hard_11'"), std::string::npos) << unknown.err;
}

TEST(ServicesTool, ASnapshotExportedAndImportedIntoAFreshDataFolderIsRestored) {
  TempFolder from, to, files;
  const std::string save = progressString();
  {
    Services s(from.path());
    s.signInAs("Ann");
    s.commit(save);
  }
  const std::string file = files / "cloud.txt";
  ToolRun out = runServicesTool({"snapshot", "export", file, "--data-dir", from.path()});
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_EQ(testutil::readText(file), save);

  { Services(to.path()).signInAs("Ann on the new computer"); }
  // Import needs a profile in the target folder, which the sign-in above created.
  ToolRun in = runServicesTool({"snapshot", "import", file, "--data-dir", to.path(), "--culture", "invariant"});
  ASSERT_EQ(in.code, 0) << in.err;
  Services restored(to.path());
  restored.signInAs("Ann on the new computer");
  auto [bytes, description] = restored.snapshot();
  EXPECT_EQ(bytes, save);
  EXPECT_EQ(description.rfind("Game Updated at: ", 0), 0u) << description;
}

TEST(ServicesTool, AFileThatIsNoCloudSaveIsRefusedAndChangesNothing) {
  TempFolder data, files;
  const std::string save = progressString();
  {
    Services s(data.path());
    s.signInAs("Ann");
    s.commit(save);
  }
  // The non-ASCII case swaps two characters for one two-byte character, so the length stays the
  // same; the large one is a single byte over the limit. The Coins label is also the text expected
  // in the error.
  const std::pair<const char*, std::string> cases[] = {
      {"too few values", "1|2|3|"},
      {"not ASCII", save.substr(0, 10) + "\xc3\xa9" + save.substr(12)},
      {"a value that is no number", "x" + save},
      {"too large", std::string(LocalGameServices::kMaxSnapshotBytes + 1, '1')},
      {"Coins is -4321",
       [&] {
         std::string t = save;
         return t.replace(t.find("|4321|"), 6, "|-4321|");
       }()},
  };
  for (const auto& [what, text] : cases) {
    const std::string file = files / "broken.txt";
    testutil::writeText(file, text);
    ToolRun in = runServicesTool({"snapshot", "import", file, "--data-dir", data.path(), "--culture", "invariant"});
    EXPECT_EQ(in.code, 1) << what;
    EXPECT_EQ(in.err.find('\n'), in.err.size() - 1) << what << ": " << in.err;  // one line
    if (std::string(what).rfind("Coins", 0) == 0) {
      EXPECT_NE(in.err.find(what), std::string::npos) << in.err;
    }
  }
  Services s(data.path());
  s.signInAs("Ann");
  EXPECT_EQ(s.snapshot().first, save);
}

TEST(ServicesTool, WithoutAProfileNothingIsMovedAndNoDatabaseIsCreated) {
  TempFolder data, files;
  // A well-formed file, so that import fails for want of a profile and not because of its input.
  testutil::writeText(files / "cloud.txt", progressString());
  for (const char* verb : {"export", "import"}) {
    ToolRun r = runServicesTool({"snapshot", verb, files / "cloud.txt", "--data-dir", data.path()});
    EXPECT_EQ(r.code, 1) << verb;
    EXPECT_NE(r.err.find("no profile"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(data / kGameServicesFileName));
}

}  // namespace
}  // namespace cr
