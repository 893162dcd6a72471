#pragma once
// The progress store: the one component that holds the player's progress for the whole run of the
// app, on the scene object "MainLevelManager" (kept alive across scene loads by
// DontDestroyMainLVManager). Other components look it up by that name and read and change its
// public fields directly. Whoever changes persisted progress asks for a save; a save rewrites the
// whole save file from these fields.
//
// Index conventions (level number n = 1..42, from the scene name):
//   level arrays (EasyLevels ...)        entry n - 1 belongs to level n; 0 locked, 1 unlocked.
//                                         Entry 42 is set when level 42 is completed.
//   bonus-coin flags, records            entry n belongs to level n; entry 0 to no level.
//   item arrays (Stickers ...)           entry k = item k; item 0 is always owned.
// Records are seconds of lap time; 0 or less means no record yet.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/RefArray.h"
#include "progress/PlayerData.h"

namespace cr {

class MainLevelManager : public Component {
 public:
  static constexpr int kLevelArrayLength = 43;  // 42 levels and the entry level 42 unlocks
  static constexpr int kStickerCount = 36;
  static constexpr int kItemCount = 7;  // steering wheels, pedals, gear boxes

  // --- saved (the 22 members of the save file record, in its order: CR_PLAYER_DATA_MEMBERS in
  // PlayerData.h is the list; the .cpp checks each of its fields is here with the same type)
  // The values below are those of a fresh store (first run): the store object's scene data
  // repeats them, and a store without authored values (the save tool's fresh store) starts so.
  RefArray<int32_t> EasyLevels = firstUnlocked();
  RefArray<int32_t> MediumLevels{kLevelArrayLength, 0};
  RefArray<int32_t> HardLevels{kLevelArrayLength, 0};
  RefArray<int32_t> VeryHardLevels{kLevelArrayLength, 0};
  RefArray<int32_t> UltraHardLevels{kLevelArrayLength, 0};
  RefArray<bool> EasyLevelsExtraCoins{kLevelArrayLength, false};
  RefArray<bool> MediumLevelsExtraCoins{kLevelArrayLength, false};
  RefArray<bool> HardLevelsExtraCoins{kLevelArrayLength, false};
  RefArray<bool> VeryHardLevelsExtraCoins{kLevelArrayLength, false};
  RefArray<bool> UltraHardLevelsExtraCoins{kLevelArrayLength, false};
  RefArray<bool> Stickers = firstOwned(kStickerCount);
  RefArray<bool> SteeringWheels = firstOwned(kItemCount);
  RefArray<bool> Pedals = firstOwned(kItemCount);
  RefArray<bool> GearBoxes = firstOwned(kItemCount);
  int32_t Coins = 0;
  int32_t SkipsAmount = 0;
  bool AdsDisabled = false;
  RefArray<float> EasyRecords{kLevelArrayLength, 0.f};
  RefArray<float> MediumRecords{kLevelArrayLength, 0.f};
  RefArray<float> HardRecords{kLevelArrayLength, 0.f};
  RefArray<float> VeryHardRecords{kLevelArrayLength, 0.f};
  RefArray<float> UltraHardRecords{kLevelArrayLength, 0.f};
  // --- run-time only
  std::string LastCheckpointName;  // checkpoint object passed last in this level; "" when none
  bool CheckpointActive = false;   // a checkpoint was reached in this attempt
  bool CheckpointUsed = false;     // this attempt restarted from a checkpoint: no lap time
  bool FirstStart = false;         // true from creation until the sign-in component clears it

  // Creation: FirstStart, load the save file, item 0 of each kind owned.
  void awake() override;
  // Before the first frame (once per run): checkpoint flags off, missing records arrays created.
  void start() override;

  // Unlocks level levelNumber (1..43) of the difficulty. Does not save.
  void LevelUnlock(std::string_view dificulty, int levelNumber);
  // Marks the bonus coin of level levelNumber (1..42) collected. Does not save.
  void ExtraCoinsUnlock(std::string_view dificulty, int levelNumber);
  // Stores endedLapTime (seconds) as the level's best when it beats the stored one (or there is
  // none), saves, and reports it to the level's leaderboard when the level has one.
  void Records(std::string_view dificulty, int levelNumber, float endedLapTime);
  // Re-reports the stored best times above 1 s of one difficulty's group of boards (when a
  // network is reachable).
  void RecordsAutoUpdate(std::string_view dificulty, int sceneNumber);
  void SavePlayerData();
  void LoadPlayerData();
  // Item purchases: mark the item owned and save at once.
  void StickerUnlock(int stickerNumber);
  void SteeringWheelUnlock(int steeringWheelNr);
  void PedalsUnlock(int PedalsNumber);
  void GearBoxUnlock(int GearBoxNumber);
  void Skip();
  void RandomCoins();
  // Coins += amount, held at the ends of the 32-bit range instead of wrapping: a balance near the
  // top that gets a reward stays at the top rather than turning negative.
  void addCoins(int64_t amount);

  // --- conversion to and from the save record (arrays shared, not copied)
  PlayerData toPlayerData() const;
  // Takes over the 22 saved fields of a loaded record (the store then owns its arrays).
  void takeOver(const PlayerData& data);
  // Creation step: item 0 of Stickers, SteeringWheels, Pedals, GearBoxes owned (not saved here).
  void ownFirstItems();
  // Start step: records arrays absent in old saves become 43 zero entries.
  void createMissingRecords();

  // Arrays of a difficulty picked by its exact name; nullptr for any other name.
  RefArray<int32_t>* levelsOf(std::string_view difficulty);
  RefArray<bool>* extraCoinsOf(std::string_view difficulty);
  RefArray<float>* recordsOf(std::string_view difficulty);

 private:
  static RefArray<int32_t> firstUnlocked() {
    RefArray<int32_t> a(kLevelArrayLength, 0);
    a.set(0, 1);
    return a;
  }
  static RefArray<bool> firstOwned(int n) {
    RefArray<bool> a(std::size_t(n), false);
    a.set(0, true);
    return a;
  }
  void unlockItem(RefArray<bool>& items, int number, const char* kind);
};

// The line every difficulty look-up of the store writes for a name that is not one of the five.
inline constexpr const char* kWrongDifficultyLine = "Upsss...Something goes wrong";

}  // namespace cr
