#include "progress/MainLevelManager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "online/LeaderboardsIds.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "progress/SaveSystem.h"

namespace cr {

namespace {

// Lap time in seconds -> leaderboard score in whole milliseconds: the product is formed in single
// precision and truncated toward zero. A value outside the 32-bit range (or NaN) has no meaningful
// score; it becomes INT32_MIN, the value the platform's own conversion yields, rather than
// undefined behaviour.
int64_t scoreOf(float seconds) {
  float ms = seconds * 1000.f;
  if (!(ms > -2147483648.f && ms < 2147483648.f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(static_cast<int32_t>(ms));
}

void reportToBoard(World& world, int64_t score, const std::string& boardId, std::function<void(bool)> done) {
  GameServices* gs = world.services().gameServices;
  if (!gs) {
    log::error("No game-services platform to report the score to board " + boardId);
    return;
  }
  gs->reportScore(score, boardId, std::move(done));
}

}  // namespace

void MainLevelManager::awake() {
  FirstStart = true;
  LoadPlayerData();
  ownFirstItems();
}

void MainLevelManager::start() {
  CheckpointActive = false;
  CheckpointUsed = false;
  createMissingRecords();
}

PlayerData MainLevelManager::toPlayerData() const {
  PlayerData d;
  d.EasyLevels = EasyLevels;
  d.MediumLevels = MediumLevels;
  d.HardLevels = HardLevels;
  d.VeryHardLevels = VeryHardLevels;
  d.UltraHardLevels = UltraHardLevels;
  d.EasyLevelsExtraCoins = EasyLevelsExtraCoins;
  d.MediumLevelsExtraCoins = MediumLevelsExtraCoins;
  d.HardLevelsExtraCoins = HardLevelsExtraCoins;
  d.VeryHardLevelsExtraCoins = VeryHardLevelsExtraCoins;
  d.UltraHardLevelsExtraCoins = UltraHardLevelsExtraCoins;
  d.Stickers = Stickers;
  d.SteeringWheels = SteeringWheels;
  d.Pedals = Pedals;
  d.GearBoxes = GearBoxes;
  d.Coins = Coins;
  d.SkipsAmount = SkipsAmount;
  d.AdsDisabled = AdsDisabled;
  d.EasyRecords = EasyRecords;
  d.MediumRecords = MediumRecords;
  d.HardRecords = HardRecords;
  d.VeryHardRecords = VeryHardRecords;
  d.UltraHardRecords = UltraHardRecords;
  return d;
}

void MainLevelManager::takeOver(const PlayerData& d) {
  EasyLevels = d.EasyLevels;
  MediumLevels = d.MediumLevels;
  HardLevels = d.HardLevels;
  VeryHardLevels = d.VeryHardLevels;
  UltraHardLevels = d.UltraHardLevels;
  EasyLevelsExtraCoins = d.EasyLevelsExtraCoins;
  MediumLevelsExtraCoins = d.MediumLevelsExtraCoins;
  HardLevelsExtraCoins = d.HardLevelsExtraCoins;
  VeryHardLevelsExtraCoins = d.VeryHardLevelsExtraCoins;
  UltraHardLevelsExtraCoins = d.UltraHardLevelsExtraCoins;
  Stickers = d.Stickers;
  SteeringWheels = d.SteeringWheels;
  Pedals = d.Pedals;
  GearBoxes = d.GearBoxes;
  Coins = d.Coins;
  SkipsAmount = d.SkipsAmount;
  AdsDisabled = d.AdsDisabled;
  EasyRecords = d.EasyRecords;
  MediumRecords = d.MediumRecords;
  HardRecords = d.HardRecords;
  VeryHardRecords = d.VeryHardRecords;
  UltraHardRecords = d.UltraHardRecords;
}

void MainLevelManager::ownFirstItems() {
  // An absent or empty item array has no entry 0 to set; set() leaves it alone.
  for (RefArray<bool>* items : {&Stickers, &SteeringWheels, &Pedals, &GearBoxes})
    if (!items->get(0, true)) items->set(0, true);
}

void MainLevelManager::createMissingRecords() {
  for (RefArray<float>* r : {&EasyRecords, &MediumRecords, &HardRecords, &VeryHardRecords, &UltraHardRecords})
    if (r->isNull()) *r = RefArray<float>(kLevelArrayLength, 0.f);
}

RefArray<int32_t>* MainLevelManager::levelsOf(std::string_view d) {
  if (d == "Easy") return &EasyLevels;
  if (d == "Medium") return &MediumLevels;
  if (d == "Hard") return &HardLevels;
  if (d == "VeryHard") return &VeryHardLevels;
  if (d == "UltraHard") return &UltraHardLevels;
  return nullptr;
}

RefArray<bool>* MainLevelManager::extraCoinsOf(std::string_view d) {
  if (d == "Easy") return &EasyLevelsExtraCoins;
  if (d == "Medium") return &MediumLevelsExtraCoins;
  if (d == "Hard") return &HardLevelsExtraCoins;
  if (d == "VeryHard") return &VeryHardLevelsExtraCoins;
  if (d == "UltraHard") return &UltraHardLevelsExtraCoins;
  return nullptr;
}

RefArray<float>* MainLevelManager::recordsOf(std::string_view d) {
  if (d == "Easy") return &EasyRecords;
  if (d == "Medium") return &MediumRecords;
  if (d == "Hard") return &HardRecords;
  if (d == "VeryHard") return &VeryHardRecords;
  if (d == "UltraHard") return &UltraHardRecords;
  return nullptr;
}

void MainLevelManager::LevelUnlock(std::string_view dificulty, int levelNumber) {
  RefArray<int32_t>* levels = levelsOf(dificulty);
  if (!levels) return log::error(kWrongDifficultyLine);
  if (!levels->set(static_cast<long long>(levelNumber) - 1, 1))
    log::error("LevelUnlock: level " + std::to_string(levelNumber) + " of " + std::string(dificulty) +
               " is outside its level array");
}

void MainLevelManager::ExtraCoinsUnlock(std::string_view dificulty, int levelNumber) {
  RefArray<bool>* coins = extraCoinsOf(dificulty);
  if (!coins) return log::error(kWrongDifficultyLine);
  if (!coins->set(levelNumber, true))
    log::error("ExtraCoinsUnlock: level " + std::to_string(levelNumber) + " of " + std::string(dificulty) +
               " is outside its bonus-coin array");
}

void MainLevelManager::Records(std::string_view dificulty, int levelNumber, float endedLapTime) {
  RefArray<float>* records = recordsOf(dificulty);
  if (!records) return log::error(kWrongDifficultyLine);
  if (!records->inRange(levelNumber)) {
    log::error("Records: level " + std::to_string(levelNumber) + " of " + std::string(dificulty) +
               " is outside its records array");
    return;
  }
  float old = records->get(levelNumber);
  if (old > 0.f && !(endedLapTime < old)) return;  // not a new best: nothing stored or reported
  records->set(levelNumber, endedLapTime);
  SavePlayerData();  // the local record is kept before the report is attempted
  const std::string* board = LeaderboardsIds::boardId(dificulty, levelNumber);
  if (!board) return;
  reportToBoard(world(), scoreOf(endedLapTime), *board, [](bool ok) {
    log::info(ok ? "success of update rankings" : "failed of update rankings");
  });
}

void MainLevelManager::RecordsAutoUpdate(std::string_view dificulty, int sceneNumber) {
  Network* net = world().services().network;
  if (!net || !net->reachable()) return;
  int first = 1, last = 0;
  if (dificulty == "Easy") {
    if (sceneNumber <= 10) last = 10;
    else if (sceneNumber <= 20) first = 11, last = 20;
    else last = 20;
  } else if (dificulty == "Medium") {
    last = 20;
  } else if (dificulty == "Hard" || dificulty == "VeryHard" || dificulty == "UltraHard") {
    last = 10;
  } else {
    return log::error(kWrongDifficultyLine);
  }
  const RefArray<float>& records = *recordsOf(dificulty);
  // The result lines name the loop counter as it stands when each result arrives; results come
  // on a later frame, after the loop, so they show its end value (last + 1).
  auto counter = std::make_shared<int>(first);
  for (; *counter <= last; ++*counter) {
    int n = *counter;
    float record = records.get(n);
    if (!(record > 1.0f)) continue;
    reportToBoard(world(), scoreOf(record), *LeaderboardsIds::boardId(dificulty, n), [counter](bool ok) {
      log::info(std::string(ok ? "success of update rankings " : "failed of update rankings ") +
                std::to_string(*counter));
    });
  }
}

void MainLevelManager::SavePlayerData() { SaveSystem::SavePlayer(*this); }

void MainLevelManager::LoadPlayerData() {
  std::optional<PlayerData> data = SaveSystem::LoadPlayer(world());
  if (data) takeOver(*data);
}

void MainLevelManager::unlockItem(RefArray<bool>& items, int number, const char* kind) {
  if (!items.set(number, true)) {
    log::error(std::string(kind) + " " + std::to_string(number) + " is outside its item array");
    return;
  }
  SavePlayerData();
}

void MainLevelManager::StickerUnlock(int stickerNumber) { unlockItem(Stickers, stickerNumber, "Sticker"); }
void MainLevelManager::SteeringWheelUnlock(int steeringWheelNr) {
  unlockItem(SteeringWheels, steeringWheelNr, "Steering wheel");
}
void MainLevelManager::PedalsUnlock(int PedalsNumber) { unlockItem(Pedals, PedalsNumber, "Pedals"); }
void MainLevelManager::GearBoxUnlock(int GearBoxNumber) { unlockItem(GearBoxes, GearBoxNumber, "Gear box"); }

void MainLevelManager::Skip() {
  if (SkipsAmount > 0) --SkipsAmount;
}

void MainLevelManager::RandomCoins() {
  // Wraps like the platform's unchecked 32-bit addition instead of overflowing.
  Coins = static_cast<int32_t>(static_cast<uint32_t>(Coins) + static_cast<uint32_t>(world().random().range(1, 20)));
}

}  // namespace cr
