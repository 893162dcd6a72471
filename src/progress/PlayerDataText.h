#pragma once
// The text form of a PlayerData record (or of "no record"), as the save tool prints and reads it
// and as the reference files next to test saves are written.
#include <optional>
#include <string>
#include <string_view>

#include "progress/PlayerData.h"

namespace cr {

// Text form, one member a line in declared order:
//   EasyLevels[43]=1,1,0,...   array: [length]=elements (bools 0/1)
//   EasyRecords=null           absent array
//   Coins=1234567              scalar
// and "none\n" for no record. Floats use the round-trip form of the .NET runtime: 7 significant
// digits when that parses back to the same float, else 9 ("12.345", "21.105999", "1.401298E-45",
// "3.40282347E+38"); "-0", "NaN", "Infinity", "-Infinity" for the special values (NaN payloads are
// not kept).
std::string playerDataToText(const std::optional<PlayerData>& data);

// Reads the text form back. Lines may come in any order; a member without a line is absent / zero;
// blank lines and a trailing '\r' are ignored. Unknown names, repeated members, a length that does
// not match the element count, or a value that is not of the member's type fail with a reason in
// `error`. The text "none" also yields nullopt, with error "none".
std::optional<PlayerData> playerDataFromText(std::string_view text, std::string* error = nullptr);

}  // namespace cr
