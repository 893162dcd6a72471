#pragma once
// The persisted part of the progress: the 22 members of the save file record, in declared order.
// The member names are written into save files and cloud strings and must stay spelled as they are.
// Arrays are held by reference and may be absent (old files lack the records arrays).
#include <cstdint>

#include "platform/core/RefArray.h"

namespace cr {

struct PlayerData {
  RefArray<int32_t> EasyLevels;
  RefArray<int32_t> MediumLevels;
  RefArray<int32_t> HardLevels;
  RefArray<int32_t> VeryHardLevels;
  RefArray<int32_t> UltraHardLevels;
  RefArray<bool> EasyLevelsExtraCoins;
  RefArray<bool> MediumLevelsExtraCoins;
  RefArray<bool> HardLevelsExtraCoins;
  RefArray<bool> VeryHardLevelsExtraCoins;
  RefArray<bool> UltraHardLevelsExtraCoins;
  RefArray<bool> Stickers;
  RefArray<bool> SteeringWheels;
  RefArray<bool> Pedals;
  RefArray<bool> GearBoxes;
  int32_t Coins = 0;
  int32_t SkipsAmount = 0;
  bool AdsDisabled = false;
  RefArray<float> EasyRecords;
  RefArray<float> MediumRecords;
  RefArray<float> HardRecords;
  RefArray<float> VeryHardRecords;
  RefArray<float> UltraHardRecords;

  bool operator==(const PlayerData&) const = default;
};

}  // namespace cr
