// The board rank index at a million entries: a player's rank at any position, and a new best.
#include <benchmark/benchmark.h>

#include <random>

#include "server/RankIndex.h"

namespace {

using cr::server::RankIndex;

RankIndex& millionBoard() {
  static RankIndex* index = [] {
    auto* r = new RankIndex(3600000);
    std::mt19937 rng(3);
    std::normal_distribution<double> lap(60000, 12000);  // laps around a minute
    for (int64_t p = 1; p <= 1000000; ++p) r->improve(p, std::clamp(int(lap(rng)), 1000, 3600000));
    return r;
  }();
  return *index;
}

void BM_RankAtAMillion(benchmark::State& state) {
  RankIndex& r = millionBoard();
  std::mt19937 rng(5);
  std::uniform_int_distribution<int64_t> player(1, 1000000);
  for (auto _ : state) benchmark::DoNotOptimize(r.standingOf(player(rng)));
}
BENCHMARK(BM_RankAtAMillion);

void BM_ImproveAtAMillion(benchmark::State& state) {
  RankIndex& r = millionBoard();
  std::mt19937 rng(9);
  std::uniform_int_distribution<int64_t> player(1000001, 2000000);
  std::uniform_int_distribution<int> lap(30000, 90000);
  for (auto _ : state) benchmark::DoNotOptimize(r.improve(player(rng), lap(rng)));
}
BENCHMARK(BM_ImproveAtAMillion);

}  // namespace

BENCHMARK_MAIN();
