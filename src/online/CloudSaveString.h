#pragma once
// The cloud save string: the persisted progress as a flat text of 705 values, each followed by
// "|", stored in the saved-game snapshot "MyFileName" as 7-bit ASCII.
//
// Positions (split at every "|", counted from 0):
//   0-214    five level arrays of 43 ints (Easy, Medium, Hard, VeryHard, UltraHard)
//   215-429  five bonus-coin arrays of 43 booleans, same order
//   430-465  36 stickers, 466-472 7 steering wheels, 473-479 7 pedals, 480-486 7 gear boxes
//   487 Coins, 488 SkipsAmount (ints), 489 AdsDisabled (boolean)
//   490-704  five record arrays of 43 floats, same difficulty order
// Ints are plain decimal with "-", booleans "True"/"False", floats the culture's general form
// (7 significant digits), so the string is only readable under a culture with the same
// decimal separator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/Culture.h"
#include "progress/PlayerData.h"

namespace cr {

inline constexpr std::size_t kCloudValueCount = 705;
// Pieces holding everything up to AdsDisabled; the records follow only in longer strings.
inline constexpr std::size_t kCloudPiecesWithoutRecords = 490;

struct CloudLoadResult {
  bool ok = false;
  bool recordsLoaded = false;  // the five record arrays were replaced too
  std::size_t pieces = 0;      // pieces the text split into
  std::string reason;          // one line, "rejected: ..." when not ok; empty on success
  explicit operator bool() const { return ok; }
};

// Every element that each array holds, in field order; an absent array writes nothing.
// Floats whose culture text is not ASCII (a U+2212 minus, "∞", a translated NaN) are written with
// "-", "Infinity", "-Infinity" and "NaN" so the snapshot's ASCII bytes keep them.
std::string buildCloudSaveString(const PlayerData& data, const Culture& culture);

// Reads the fixed counts of the position table. Fewer than 490 pieces, or a piece that does not
// parse at a position that is read, rejects the whole text and leaves `target` untouched. The
// records are read only from texts of more than 490 pieces (all 705 values must then be there);
// otherwise target's records stay as they were. 491 pieces with an empty last one is what this
// writer makes of a progress without records, and reads as a text without records. On success every array read is a new
// array. Writes no save file and loads no scene: that is the caller's business.
CloudLoadResult parseCloudSaveString(std::string_view text, const Culture& culture, PlayerData& target);

// What the game takes from a cloud string (the cloud load, `save cloud-import`, `services snapshot
// import`): parseCloudSaveString, and then a text that carries a value the game never writes
// (negative coins or skips, a level state other than 0 or 1, a record that is negative or not
// finite; progress/PlayerDataLimits.h) is rejected as a whole, the field named, target untouched.
CloudLoadResult parseCloudProgress(std::string_view text, const Culture& culture, PlayerData& target);

// The snapshot's bytes as ASCII text: a byte above 0x7F becomes "?", as an ASCII decoder does.
std::string decodeCloudBytes(std::string_view bytes);

}  // namespace cr
