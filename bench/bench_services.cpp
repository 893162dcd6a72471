// Cost of the local game services on their SQLite file: a score report that improves the best, a
// cloud-save snapshot commit (a save string of 705 values, about 4 KB) and one board's top ten
// with the player's own place. The database holds 100 players' scores on 70 boards. Arg 1 = every
// commit synced to disk, 0 = no sync.
// Each benchmark times a request until its answer arrives (the request, the worker's database
// work, the poll that delivers it) and counts as "main_us" what the main thread spends in the call
// and the poll alone: the part that lands in a frame. Goal: each under 5 ms, with and without
// sync; the frame's part far below that.
// BM_AllBoardsWithForeignBoards: the board screen's "all boards" with 20,001 foreign boards in the
// file, the game's 70 only (1) against every board (0).
// BM_FrameWithSnapshotCommit / BM_FrameWithoutSnapshotCommit: one headless menu frame of the game,
// with and without a snapshot commit requested in it, on the game's own provider.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/sqlite/LocalGameServices.h"
#include "platform/sqlite/SqliteDatabase.h"

namespace {

constexpr int kBoards = 70;
constexpr int kPlayers = 100;

std::string boardId(int n) { return "board-" + std::to_string(n); }

class Scratch {
 public:
  Scratch() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/cr-bench-services-XXXXXX";
    _path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Scratch() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  std::string db() const { return _path + "/" + cr::kGameServicesFileName; }
  bool ok() const { return !_path.empty(); }

 private:
  std::string _path;
};

void signInAs(cr::LocalGameServices& gs, const std::string& name) {
  gs.signOut();
  gs.setNamePrompt(
      [name](const std::string&, std::function<void(std::optional<std::string>)> answer) { answer(name); });
  gs.authenticate(false, nullptr);
  for (int i = 0; i < 4 && gs.pendingRequests() > 0; ++i) {
    gs.waitUntilIdle();
    gs.poll();
  }
}

using BenchClock = std::chrono::steady_clock;

// Makes a request (`ask`), then polls once per simulated frame until it is answered; adds the
// main thread's time in the call and the polls to mainNs. Waiting between polls yields the core
// to the worker as a frame's other work would.
template <class Ask>
void untilAnswered(cr::LocalGameServices& gs, int64_t& mainNs, Ask ask) {
  auto t0 = BenchClock::now();
  ask();
  mainNs += (BenchClock::now() - t0).count();
  for (int i = 0; i < 100000 && gs.pendingRequests() > 0; ++i) {
    gs.waitUntilIdle(std::chrono::milliseconds(1));
    t0 = BenchClock::now();
    gs.poll();
    mainNs += (BenchClock::now() - t0).count();
  }
}

void reportMain(benchmark::State& state, int64_t mainNs) {
  state.counters["main_us"] =
      benchmark::Counter(double(mainNs) / 1000.0 / double(state.iterations() ? state.iterations() : 1));
}

// The provider under test on a filled database, signed in as the last player.
std::unique_ptr<cr::LocalGameServices> filled(const Scratch& dir, const cr::Clock& clock, bool sync) {
  {
    cr::LocalGameServices fill(dir.db(), clock, {.syncToDisk = false});
    for (int p = 0; p < kPlayers; ++p) {
      signInAs(fill, "player " + std::to_string(p));
      for (int b = 0; b < kBoards; ++b) fill.reportScore(20000 + (p * 7919 + b * 104729) % 60000, boardId(b), nullptr);
      fill.waitUntilIdle();
      fill.poll();
    }
  }
  auto gs = std::make_unique<cr::LocalGameServices>(dir.db(), clock, cr::ServicesDatabase::Options{.syncToDisk = sync});
  gs->authenticate(true, nullptr);
  gs->waitUntilIdle();
  gs->poll();
  return gs;
}

void BM_ReportScore(benchmark::State& state) {
  cr::log::setQuiet(true);
  Scratch dir;
  cr::SystemClock clock;
  auto gs = filled(dir, clock, state.range(0) != 0);
  // A board of its own with a better time each report, so every report writes; the filled boards
  // keep the file at its size.
  int64_t score = int64_t(1) << 40;
  bool ok = true;
  int64_t mainNs = 0;
  for (auto _ : state)
    untilAnswered(*gs, mainNs, [&] { gs->reportScore(score--, "bench-board", [&](bool r) { ok = ok && r; }); });
  reportMain(state, mainNs);
  if (!ok || !dir.ok()) state.SkipWithError("a report failed");
}
BENCHMARK(BM_ReportScore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SnapshotCommit(benchmark::State& state) {
  cr::log::setQuiet(true);
  Scratch dir;
  cr::SystemClock clock;
  auto gs = filled(dir, clock, state.range(0) != 0);
  std::string text;
  for (int i = 0; i < 705; ++i) text += std::to_string(12.3456f * float(i)) + "|";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  cr::SnapshotHandle handle;
  int64_t mainNs = 0;
  untilAnswered(*gs, mainNs,
                [&] { gs->openSnapshot("MyFileName", [&](cr::SnapshotStatus, cr::SnapshotHandle h) { handle = h; }); });
  mainNs = 0;
  bool ok = true;
  for (auto _ : state) {
    untilAnswered(*gs, mainNs, [&] {
      gs->commitSnapshot(handle, "Game Updated at: 24/12/2026 04:50:07", bytes,
                         [&](cr::SnapshotStatus s, cr::SnapshotHandle h) {
                           ok = ok && s == cr::SnapshotStatus::Success;
                           handle = h;
                         });
    });
  }
  reportMain(state, mainNs);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  if (!ok) state.SkipWithError("a commit failed");
}
BENCHMARK(BM_SnapshotCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BoardQuery(benchmark::State& state) {
  cr::log::setQuiet(true);
  Scratch dir;
  cr::SystemClock clock;
  auto gs = filled(dir, clock, state.range(0) != 0);
  bool ok = true;
  int b = 0;
  int64_t mainNs = 0;
  for (auto _ : state) {
    untilAnswered(*gs, mainNs, [&] {
      gs->loadLeaderboard(boardId(b++ % kBoards), 10, [&](cr::LeaderboardStatus s, cr::LeaderboardPage p) {
        ok = ok && s == cr::LeaderboardStatus::Success && p.top.size() == 10 && p.localPlayer;
      });
    });
  }
  reportMain(state, mainNs);
  if (!ok) state.SkipWithError("a query failed");
}
BENCHMARK(BM_BoardQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The board screen's "all boards" on a file that also holds 20,001 boards of someone else: Arg 1
// reads the game's 70 boards only (setGameBoards, as the game runs), Arg 0 every board in the file.
// Goal: the game's case costs what its own 70 boards cost, however many foreign ones there are
// (measured: about 10 ms against about 1 s for every board), and the main thread's part stays
// far below a frame.
void BM_AllBoardsWithForeignBoards(benchmark::State& state) {
  cr::log::setQuiet(true);
  Scratch dir;
  cr::SystemClock clock;
  auto gs = filled(dir, clock, false);
  {
    cr::SqliteDatabase raw;
    if (raw.open(dir.db(), 1000) != cr::SqliteDatabase::Outcome::Ok ||
        raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20001)"
                 " INSERT INTO scores(board_id, player_id, score, achieved_unix_ms)"
                 " SELECT 'foreign-' || i, 1, i, 0 FROM n") != cr::SqliteDatabase::Outcome::Ok)
      return state.SkipWithError("cannot add the foreign boards");
  }
  if (state.range(0) != 0) {
    std::vector<std::string> ids;
    for (int b = 0; b < kBoards; ++b) ids.push_back(boardId(b));
    gs->setGameBoards(std::move(ids));
  }
  bool ok = true;
  std::size_t pages = 0;
  int64_t mainNs = 0;
  for (auto _ : state) {
    untilAnswered(*gs, mainNs, [&] {
      gs->loadAllLeaderboards([&](cr::LeaderboardStatus s, std::vector<cr::LeaderboardPage> p) {
        ok = ok && s == cr::LeaderboardStatus::Success;
        pages = p.size();
      });
    });
  }
  reportMain(state, mainNs);
  state.counters["boards"] = double(pages);
  if (!ok) state.SkipWithError("a load failed");
}
BENCHMARK(BM_AllBoardsWithForeignBoards)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A headless game on the menu with the game's own provider (synced commits) in a scratch data
// folder, signed in; each iteration is one frame, in half of the pair with a snapshot commit
// requested during it. The commits' answers land in later frames, as in the game.
void frameBench(benchmark::State& state, bool commit) {
  cr::log::setQuiet(true);
  Scratch dir;
  cr::GameOptions o;
  o.dataDir = std::filesystem::path(dir.db()).parent_path().string();
  o.memoryPrefs = true;
  o.memoryServices = false;
  o.culture = "invariant";
  cr::Game game(o);
  if (!game.start()) return state.SkipWithError("the menu did not load");
  auto* gs = dynamic_cast<cr::LocalGameServices*>(game.world().services().gameServices);
  if (!gs) return state.SkipWithError("the game does not run the local provider");
  signInAs(*gs, "bench");
  cr::SnapshotHandle handle;
  gs->openSnapshot("MyFileName", [&](cr::SnapshotStatus, cr::SnapshotHandle h) { handle = h; });
  game.runUntil([&] { return handle.valid; }, 600);
  std::string text;
  for (int i = 0; i < 705; ++i) text += std::to_string(i) + "|";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  int committed = 0;
  for (auto _ : state) {
    if (commit)
      gs->commitSnapshot(handle, "Game Updated at: 24/12/2026 04:50:07", bytes,
                         [&](cr::SnapshotStatus s, cr::SnapshotHandle h) {
                           if (s == cr::SnapshotStatus::Success) ++committed;
                           handle = h;
                         });
    game.frame(1.f / 60.f);
  }
  // Outside the timed loop: the commits still queued finish, and their answers arrive.
  gs->waitUntilIdle(std::chrono::seconds(60));
  game.frame(1.f / 60.f);
  state.counters["commits"] = committed;
  if (commit && committed == 0) state.SkipWithError("no commit was stored");
}

void BM_FrameWithoutSnapshotCommit(benchmark::State& state) { frameBench(state, false); }
void BM_FrameWithSnapshotCommit(benchmark::State& state) { frameBench(state, true); }
BENCHMARK(BM_FrameWithoutSnapshotCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameWithSnapshotCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
