// Cost of a save: encoding the full record, decoding it, and a whole save written to disk with and
// without fsync. Goals: encode < 20 us, decode < 20 us (a save happens at level start and end, on
// pickups and purchases; never per frame), and decoding within twice the time of encoding: the
// reader checks the whole hostile-file format, but keeps its tables between reads.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "progress/SaveCodec.h"
#include "progress/SaveFile.h"

namespace {

cr::PlayerData fullRecord() {
  cr::PlayerData d;
  auto ints = [](int n) {
    cr::RefArray<int32_t> a(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) a[std::size_t(i)] = i % 3;
    return a;
  };
  auto bools = [](int n) {
    cr::RefArray<bool> a(std::size_t(n), false);
    for (int i = 0; i < n; ++i) a[std::size_t(i)] = i % 2;
    return a;
  };
  auto floats = [](int n) {
    cr::RefArray<float> a(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) a[std::size_t(i)] = 10.0f + float(i) * 1.234f;
    return a;
  };
  d.EasyLevels = ints(43), d.MediumLevels = ints(43), d.HardLevels = ints(43), d.VeryHardLevels = ints(43),
  d.UltraHardLevels = ints(43);
  d.EasyLevelsExtraCoins = bools(43), d.MediumLevelsExtraCoins = bools(43), d.HardLevelsExtraCoins = bools(43),
  d.VeryHardLevelsExtraCoins = bools(43), d.UltraHardLevelsExtraCoins = bools(43);
  d.Stickers = bools(36), d.SteeringWheels = bools(7), d.Pedals = bools(7), d.GearBoxes = bools(7);
  d.Coins = 1234567, d.SkipsAmount = 3, d.AdsDisabled = true;
  d.EasyRecords = floats(43), d.MediumRecords = floats(43), d.HardRecords = floats(43), d.VeryHardRecords = floats(43),
  d.UltraHardRecords = floats(43);
  return d;
}

void BM_Encode(benchmark::State& state) {
  const cr::PlayerData d = fullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(cr::encodePlayerData(d));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = cr::encodePlayerData(fullRecord());
  for (auto _ : state) benchmark::DoNotOptimize(cr::decodePlayerData(bytes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Decode);

// Encode and write atomically into a scratch folder; arg 1 = with fsync (file and folder).
void BM_WholeSave(benchmark::State& state) {
  const char* base = getenv("TMPDIR");
  std::string folder = std::string(base && base[0] ? base : "/tmp") + "/cr-bench-XXXXXX";
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string path = folder + "/playerSave.vardoData";
  const cr::PlayerData d = fullRecord();
  const bool sync = state.range(0) != 0;
  for (auto _ : state) {
    if (!cr::writeFileAtomically(path, cr::encodePlayerData(d), sync)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  unlink(path.c_str());
  rmdir(folder.c_str());
}
BENCHMARK(BM_WholeSave)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
