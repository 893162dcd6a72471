/*
 * Turns JSON text into medal targets and ranks best times against them. Entries are checked once,
 * on the way in through fromText, so medalFor can compare from gold downwards without checking
 * their order again.
 */
#include "level/MedalTable.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace cr {

const char* medalName(Medal m) {
  switch (m) {
    case Medal::Gold: return "Gold";
    case Medal::Silver: return "Silver";
    case Medal::Bronze: return "Bronze";
    default: return "";
  }
}

MedalTable MedalTable::fromText(const std::string& text) {
  MedalTable t;
  // With exceptions off, a syntax error yields a discarded value, which the is_object test then
  // rejects.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    log::error("MedalTable: the medal table is not a JSON object");
    return t;
  }
  for (auto& [name, v] : j.items()) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      log::error("MedalTable: entry '" + name + "' is not [gold, silver, bronze]");
      continue;
    }
    std::array<float, 3> a{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // One bad entry is skipped and the rest kept: [50, 60, 55] fails because silver exceeds
    // bronze.
    if (!(a[0] > 0 && a[0] <= a[1] && a[1] <= a[2] && a[2] <= kMaxMedalSeconds)) {
      log::error("MedalTable: entry '" + name +
                 "' needs 0 < gold <= silver <= bronze <= " + std::to_string(int(kMaxMedalSeconds)) + " seconds");
      continue;
    }
    t._targets[name] = a;
  }
  return t;
}

MedalTable MedalTable::load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("MedalTable: cannot read " + file);
    return {};
  }
  std::ostringstream s;
  s << in.rdbuf();
  return fromText(s.str());
}

Medal MedalTable::medalFor(const std::string& levelName, float bestTimeSeconds) const {
  auto it = _targets.find(levelName);
  // The negated comparison also turns away NaN.
  if (it == _targets.end() || !(bestTimeSeconds > 0)) return Medal::None;
  const auto& [gold, silver, bronze] = it->second;
  // Limits are inclusive: with targets 50, 60 and 75, a lap of 60 earns silver and 60.001 bronze.
  if (bestTimeSeconds <= gold) return Medal::Gold;
  if (bestTimeSeconds <= silver) return Medal::Silver;
  if (bestTimeSeconds <= bronze) return Medal::Bronze;
  return Medal::None;
}

}  // namespace cr
