#pragma once
// The persisted part of the progress: the 22 members of the save file record, in declared order.
// The member names are written into save files and cloud strings and must stay spelled as they are.
// Arrays are held by reference and may be absent (old files lack the records arrays).
//
// CR_PLAYER_DATA_MEMBERS is the one list of the saved fields: the record below, the member table
// of the stream and text codecs (PlayerDataMembers.h), the progress store's registration and its
// copies to and from the record are all generated from it. The order is the stream's member order:
// changing it changes the save file bytes.
#include <cstdint>

#include "platform/core/RefArray.h"

// X(Type, Name) for each saved field, in stream order.
#define CR_PLAYER_DATA_MEMBERS(X)              \
  X(RefArray<int32_t>, EasyLevels)             \
  X(RefArray<int32_t>, MediumLevels)           \
  X(RefArray<int32_t>, HardLevels)             \
  X(RefArray<int32_t>, VeryHardLevels)         \
  X(RefArray<int32_t>, UltraHardLevels)        \
  X(RefArray<bool>, EasyLevelsExtraCoins)      \
  X(RefArray<bool>, MediumLevelsExtraCoins)    \
  X(RefArray<bool>, HardLevelsExtraCoins)      \
  X(RefArray<bool>, VeryHardLevelsExtraCoins)  \
  X(RefArray<bool>, UltraHardLevelsExtraCoins) \
  X(RefArray<bool>, Stickers)                  \
  X(RefArray<bool>, SteeringWheels)            \
  X(RefArray<bool>, Pedals)                    \
  X(RefArray<bool>, GearBoxes)                 \
  X(int32_t, Coins)                            \
  X(int32_t, SkipsAmount)                      \
  X(bool, AdsDisabled)                         \
  X(RefArray<float>, EasyRecords)              \
  X(RefArray<float>, MediumRecords)            \
  X(RefArray<float>, HardRecords)              \
  X(RefArray<float>, VeryHardRecords)          \
  X(RefArray<float>, UltraHardRecords)

namespace cr {

struct PlayerData {
  // Arrays start absent, numbers at 0, the flag false.
#define CR_DECLARE_MEMBER(Type, Name) Type Name{};
  CR_PLAYER_DATA_MEMBERS(CR_DECLARE_MEMBER)
#undef CR_DECLARE_MEMBER

  bool operator==(const PlayerData&) const = default;
};

}  // namespace cr
