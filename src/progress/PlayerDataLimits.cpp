/*
 * Checks a progress record's balances first, then the level arrays of each difficulty, then the
 * records, and stops at the first value out of range, so a record with several bad values yields a
 * message about one.
 */
#include "progress/PlayerDataLimits.h"

#include <cmath>
#include <cstdio>

#include "progress/Difficulty.h"

namespace cr {

namespace {
std::string at(std::string_view array, std::size_t i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

std::string number(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Nine significant digits tell any two floats apart: 0.1f prints as 0.100000001. The longest
  // such text, with sign and exponent, fits well within 32 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}
}  // namespace

std::string valueTheGameNeverWrites(const PlayerData& d) {
  if (d.Coins < 0) return "Coins is " + std::to_string(d.Coins) + "; the coin balance is never below 0";
  if (d.SkipsAmount < 0)
    return "SkipsAmount is " + std::to_string(d.SkipsAmount) + "; the skips held are never below 0";
  for (const Difficulty& k : difficulties()) {
    const RefArray<int32_t>& levels = d.*k.levels;
    const std::string name = std::string(k.name) + "Levels";
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i] != 0 && levels[i] != 1)
        return at(name, i) + " is " + std::to_string(levels[i]) + "; a level is 0 (locked) or 1 (unlocked)";
  }
  for (const Difficulty& k : difficulties()) {
    const RefArray<float>& records = d.*k.records;
    const std::string name = std::string(k.name) + "Records";
    // NaN compares false with 0, so the sign test alone would let it through; isfinite stops it
    // and positive infinity.
    for (std::size_t i = 0; i < records.size(); ++i)
      if (!std::isfinite(records[i]) || records[i] < 0)
        return at(name, i) + " is " + number(records[i]) + "; a best time is 0 (none) or a finite number of seconds";
  }
  // An empty result means that no check failed.
  return {};
}

}  // namespace cr
