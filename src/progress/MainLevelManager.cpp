#include "progress/MainLevelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "progress/Difficulty.h"
#include "progress/SaveSystem.h"

namespace cr {

namespace {

// Lap time in seconds -> leaderboard score in whole milliseconds: the product is formed in single
// precision and truncated toward zero. A value outside the 32-bit range (or NaN) has no meaningful
// score; it becomes INT32_MIN, a score no lap can reach, rather than undefined behaviour.
int64_t scoreOf(float seconds) {
  float ms = seconds * 1000.f;
  if (!(ms > -2147483648.f && ms < 2147483648.f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(static_cast<int32_t>(ms));
}

// done gets the result and, for a lap the provider refused, its reason ("rejected: ...").
void reportToBoard(World& world, int64_t score, const std::string& boardId,
                   std::function<void(bool, const std::string&)> done) {
  GameServices* gs = world.services().gameServices;
  if (!gs) {
    log::error("No game-services platform to report the score to board " + boardId);
    return;
  }
  gs->reportLap(score, boardId, std::move(done));
}

// " (rejected: lap differs)" after a result line; nothing without a reason.
std::string reasonSuffix(const std::string& why) { return why.empty() ? std::string() : " (" + why + ")"; }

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

// Every saved field of the list must be a field of the store of the same type.
#define CR_CHECK_STORE_MEMBER(Type, Name) \
  static_assert(std::is_same_v<decltype(MainLevelManager::Name), Type>, #Name " differs from the save record");
CR_PLAYER_DATA_MEMBERS(CR_CHECK_STORE_MEMBER)
#undef CR_CHECK_STORE_MEMBER

PlayerData MainLevelManager::toPlayerData() const {
  PlayerData d;
#define CR_COPY_OUT(Type, Name) d.Name = Name;
  CR_PLAYER_DATA_MEMBERS(CR_COPY_OUT)
#undef CR_COPY_OUT
  return d;
}

void MainLevelManager::takeOver(const PlayerData& d) {
#define CR_COPY_IN(Type, Name) Name = d.Name;
  CR_PLAYER_DATA_MEMBERS(CR_COPY_IN)
#undef CR_COPY_IN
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
  const Difficulty* difficulty = findDifficulty(d);
  return difficulty ? &(this->*difficulty->storeLevels) : nullptr;
}

RefArray<bool>* MainLevelManager::extraCoinsOf(std::string_view d) {
  const Difficulty* difficulty = findDifficulty(d);
  return difficulty ? &(this->*difficulty->storeExtraCoins) : nullptr;
}

RefArray<float>* MainLevelManager::recordsOf(std::string_view d) {
  const Difficulty* difficulty = findDifficulty(d);
  return difficulty ? &(this->*difficulty->storeRecords) : nullptr;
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
  const Difficulty* difficulty = findDifficulty(dificulty);
  if (!difficulty) return log::error(kWrongDifficultyLine);
  RefArray<float>& records = this->*difficulty->storeRecords;
  if (!records.inRange(levelNumber)) {
    log::error("Records: level " + std::to_string(levelNumber) + " of " + std::string(dificulty) +
               " is outside its records array");
    return;
  }
  float old = records.get(levelNumber);
  if (old > 0.f && !(endedLapTime < old)) return;  // not a new best: nothing stored or reported
  records.set(levelNumber, endedLapTime);
  SavePlayerData();  // the local record is kept before the report is attempted
  if (!difficulty->hasBoard(levelNumber)) return;
  reportToBoard(world(), scoreOf(endedLapTime), difficulty->boardId(levelNumber), [](bool ok, const std::string& why) {
    log::info(ok ? std::string("success of update rankings") : "failed of update rankings" + reasonSuffix(why));
  });
}

void MainLevelManager::RecordsAutoUpdate(std::string_view dificulty, int sceneNumber) {
  Network* net = world().services().network;
  if (!net || !net->reachable()) return;
  const Difficulty* difficulty = findDifficulty(dificulty);
  if (!difficulty) return log::error(kWrongDifficultyLine);
  // A level with a board re-reports its own group of boards; any other level all of them.
  int first = 1, last = difficulty->lastLevelWithBoard;
  if (sceneNumber <= last) {
    const int group = difficulty->boardGroup;
    first = (std::max(sceneNumber, 1) - 1) / group * group + 1;
    last = std::min(first + group - 1, last);
  }
  const RefArray<float>& records = this->*difficulty->storeRecords;
  // The result lines name the loop counter as it stands when each result arrives; results come
  // on a later frame, after the loop, so they show its end value (last + 1).
  auto counter = std::make_shared<int>(first);
  for (; *counter <= last; ++*counter) {
    int n = *counter;
    float record = records.get(n);
    if (!(record > 1.0f)) continue;
    reportToBoard(world(), scoreOf(record), difficulty->boardId(n), [counter](bool ok, const std::string& why) {
      log::info(std::string(ok ? "success of update rankings " : "failed of update rankings ") +
                std::to_string(*counter) + (ok ? std::string() : reasonSuffix(why)));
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

void MainLevelManager::RandomCoins() { addCoins(world().random().range(1, 20)); }

void MainLevelManager::addCoins(int64_t amount) {
  const int64_t sum = int64_t(Coins) + amount;
  Coins = int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace cr
