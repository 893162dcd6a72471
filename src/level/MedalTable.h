#pragma once
// The medal table of all levels (content/medals.json: level name -> [gold, silver, bronze] in
// seconds), read once by whoever shows medals. A medal is derived from a stored best time, so the
// save file knows nothing of medals.
#include <array>
#include <map>
#include <string>

namespace cr {

enum class Medal { None, Bronze, Silver, Gold };

// No level of the house takes an hour: a target beyond this is a typing error in the content.
inline constexpr float kMaxMedalSeconds = 3600;

const char* medalName(Medal m);  // "", "Bronze", "Silver", "Gold"

class MedalTable {
 public:
  // A missing or malformed file gives an empty table (and one log line); every level then earns none.
  static MedalTable load(const std::string& file);
  static MedalTable fromText(const std::string& text);

  // The medal a best lap of `bestTimeSeconds` earns on `levelName`. No stored time (0 or less, or
  // the 9999 of a checkpoint run beyond every target) and unknown levels earn none.
  Medal medalFor(const std::string& levelName, float bestTimeSeconds) const;
  bool contains(const std::string& levelName) const { return _targets.count(levelName) > 0; }
  std::size_t size() const { return _targets.size(); }

 private:
  std::map<std::string, std::array<float, 3>> _targets;  // gold, silver, bronze
};

}  // namespace cr
