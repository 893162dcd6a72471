// Cost of the number forms the HUD writes: a lap time ("00.000"), a countdown ("0.0"), a speed
// ("0") and the general form, in the invariant culture and a comma-decimal one. Goal: well under a
// microsecond each, so a label that reformats costs nothing a frame can see.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/services/Culture.h"

namespace {

void BM_FormatFloatPattern(benchmark::State& state) {
  const cr::Culture& c =
      state.range(0) ? cr::Culture::fromLocale("de_DE.UTF-8", nullptr, nullptr) : cr::Culture::invariant();
  const char* patterns[] = {"00.000", "0.0", "0"};
  float v = 12.3456f;
  std::size_t chars = 0;
  for (auto _ : state) {
    for (const char* p : patterns) chars += c.formatFloat(v, p).size();
    v += 0.0167f;
  }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_FormatFloatPattern)->Arg(0)->Arg(1);

void BM_FormatFloatGeneral(benchmark::State& state) {
  const cr::Culture& c = cr::Culture::invariant();
  float v = 0.1234567f;
  std::size_t chars = 0;
  for (auto _ : state) {
    chars += c.formatFloat(v).size();
    v *= 1.0173f;
    if (v > 1e30f) v = 0.1234567f;
  }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloatGeneral);

}  // namespace

BENCHMARK_MAIN();
