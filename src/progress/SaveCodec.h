#pragma once
// The bytes of the save file: one MS-NRBF stream (the .NET binary serialisation format) holding a
// PlayerData record. (The record's line-per-member text form, for tests and the save tool, is in
// PlayerDataText.h, included here.)
//
// Writer: always the same layout. Header (root id 1), the library record (id 2), the class record
// "PlayerData" with full member type information (id 1), the 22 member values (a member reference
// for each present array, a null-object record for an absent one, raw values for Coins,
// SkipsAmount, AdsDisabled), then one ArraySinglePrimitive per referenced array in member order,
// then the message end. Ids come from one counter in order of first appearance: record 1,
// library 2, arrays 3, 4, ...; an absent array takes no id, and an array object shared by two
// members is written once and referenced twice.
//
// Reader: any well-formed stream whose root object is a class record named exactly "PlayerData"
// (case-sensitive, no namespace; a namespaced "X.PlayerData" is a different class) from any
// library. Objects are resolved by id wherever they stand, members are matched by name, unknown
// members (of any type, with nested objects) are parsed and skipped, missing members stay
// absent / zero, array lengths are kept as they come. Everything else reads as none, exactly as
// an unreadable file: a stream that breaks the format, a reference that resolves to nothing,
// duplicate ids, cycles in the object graph, a known member of another type than PlayerData's
// (an Int64 "Coins", a bool array "EasyLevels", ...), arrays other than one-dimensional with lower
// bound 0, nesting deeper than 64 objects, or more work than a save could ever need. Bytes after
// the message end are ignored, as a stream reader stops there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"
#include "progress/PlayerDataText.h"  // the text form: playerDataToText, playerDataFromText

namespace cr {

// The code library the writer names in the library record. The reader accepts any name.
inline constexpr std::string_view kLibraryName = "CarpetRally, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> encodePlayerData(const PlayerData& data, std::string_view libraryName = kLibraryName);

std::optional<PlayerData> decodePlayerData(std::span<const uint8_t> bytes);

}  // namespace cr
