#pragma once
// The 22 members of PlayerData as a table, generated from CR_PLAYER_DATA_MEMBERS: their stream
// names in declared order and a visitor that hands each member with its index to a generic
// callable, so the stream codec and the text form walk the record the same way.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "progress/PlayerData.h"

namespace cr::playerdata {

#define CR_COUNT_MEMBER(Type, Name) +1
inline constexpr int kMemberCount = 0 CR_PLAYER_DATA_MEMBERS(CR_COUNT_MEMBER);
#undef CR_COUNT_MEMBER
static_assert(kMemberCount == 22, "the save file record has 22 members");

inline constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
#define CR_MEMBER_NAME(Type, Name) #Name,
    CR_PLAYER_DATA_MEMBERS(CR_MEMBER_NAME)
#undef CR_MEMBER_NAME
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
  int k = 0;
#define CR_VISIT_MEMBER(Type, Name) f(k++, d.Name);
  CR_PLAYER_DATA_MEMBERS(CR_VISIT_MEMBER)
#undef CR_VISIT_MEMBER
}

}  // namespace cr::playerdata
