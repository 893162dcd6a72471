#pragma once
// The 22 members of PlayerData as a table: their stream names in declared order and a visitor
// that hands each member with its index to a generic callable, so the stream codec and the text
// form walk the record the same way.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "progress/PlayerData.h"

namespace cr::playerdata {

inline constexpr int kMemberCount = 22;

inline constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
    "EasyLevels",           "MediumLevels",           "HardLevels",
    "VeryHardLevels",       "UltraHardLevels",        "EasyLevelsExtraCoins",
    "MediumLevelsExtraCoins", "HardLevelsExtraCoins", "VeryHardLevelsExtraCoins",
    "UltraHardLevelsExtraCoins", "Stickers",          "SteeringWheels",
    "Pedals",               "GearBoxes",              "Coins",
    "SkipsAmount",          "AdsDisabled",            "EasyRecords",
    "MediumRecords",        "HardRecords",            "VeryHardRecords",
    "UltraHardRecords",
};

// Index of a member name, or -1.
inline int memberIndex(std::string_view name) {
  for (int i = 0; i < kMemberCount; ++i)
    if (kMemberNames[std::size_t(i)] == name) return i;
  return -1;
}

template <class T>
struct IsRefArray : std::false_type {};
template <class T>
struct IsRefArray<RefArray<T>> : std::true_type {
  using Element = T;
};

// Calls f(index, member) for the 22 members in declared order; Data is PlayerData or const PlayerData.
template <class Data, class F>
void forEachMember(Data& d, F&& f) {
  f(0, d.EasyLevels);
  f(1, d.MediumLevels);
  f(2, d.HardLevels);
  f(3, d.VeryHardLevels);
  f(4, d.UltraHardLevels);
  f(5, d.EasyLevelsExtraCoins);
  f(6, d.MediumLevelsExtraCoins);
  f(7, d.HardLevelsExtraCoins);
  f(8, d.VeryHardLevelsExtraCoins);
  f(9, d.UltraHardLevelsExtraCoins);
  f(10, d.Stickers);
  f(11, d.SteeringWheels);
  f(12, d.Pedals);
  f(13, d.GearBoxes);
  f(14, d.Coins);
  f(15, d.SkipsAmount);
  f(16, d.AdsDisabled);
  f(17, d.EasyRecords);
  f(18, d.MediumRecords);
  f(19, d.HardRecords);
  f(20, d.VeryHardRecords);
  f(21, d.UltraHardRecords);
}

}  // namespace cr::playerdata
