// Cost of the local game services on their SQLite file, each request made and answered by one
// poll(): a score report that improves the best, a cloud-save snapshot commit (a save string of
// 705 values, about 4 KB) and one board's top ten with the player's own place. The database holds
// 100 players' scores on 70 boards. Arg 1 = every commit synced to disk, 0 = no sync.
// Goal: each under 5 ms, with and without sync (the request runs inside a frame's poll()).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/sqlite/LocalGameServices.h"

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
  for (int i = 0; i < 4 && gs.pendingRequests() > 0; ++i) gs.poll();
}

// The provider under test on a filled database, signed in as the last player.
std::unique_ptr<cr::LocalGameServices> filled(const Scratch& dir, const cr::Clock& clock, bool sync) {
  {
    cr::LocalGameServices fill(dir.db(), clock, {.syncToDisk = false});
    for (int p = 0; p < kPlayers; ++p) {
      signInAs(fill, "player " + std::to_string(p));
      for (int b = 0; b < kBoards; ++b) fill.reportScore(20000 + (p * 7919 + b * 104729) % 60000, boardId(b), nullptr);
      fill.poll();
    }
  }
  auto gs = std::make_unique<cr::LocalGameServices>(dir.db(), clock, cr::ServicesDatabase::Options{.syncToDisk = sync});
  gs->authenticate(true, nullptr);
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
  for (auto _ : state) {
    gs->reportScore(score--, "bench-board", [&](bool r) { ok = ok && r; });
    gs->poll();
  }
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
  gs->openSnapshot("MyFileName", [&](cr::SnapshotStatus, cr::SnapshotHandle h) { handle = h; });
  gs->poll();
  bool ok = true;
  for (auto _ : state) {
    gs->commitSnapshot(handle, "Game Updated at: 24/12/2026 04:50:07", bytes,
                       [&](cr::SnapshotStatus s, cr::SnapshotHandle h) {
                         ok = ok && s == cr::SnapshotStatus::Success;
                         handle = h;
                       });
    gs->poll();
  }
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
  for (auto _ : state) {
    gs->loadLeaderboard(boardId(b++ % kBoards), 10, [&](cr::LeaderboardStatus s, cr::LeaderboardPage p) {
      ok = ok && s == cr::LeaderboardStatus::Success && p.top.size() == 10 && p.localPlayer;
    });
    gs->poll();
  }
  if (!ok) state.SkipWithError("a query failed");
}
BENCHMARK(BM_BoardQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
