/*
 * Answers which scenes a content folder holds, from the files in its scenes folder and the
 * difficulty table. isLevelName splits the files into levels and the rest; both the hint and the
 * table print that rest through otherScenes and join. The table probes each level number with
 * sceneExists and takes the times from medals.json, while the hint prints the name pattern without
 * looking for the level files.
 */
#include "app/LevelList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#include "progress/Difficulty.h"

namespace cr {

namespace fs = std::filesystem;

namespace {

constexpr int kLevelsPerRoom = 42;

// At least one digit must follow the difficulty's name, and nothing but digits: with a difficulty
// named "X", "LevelX7" is a level, while "LevelX" and "LevelX7b" are listed as other scenes.
bool isLevelName(const std::string& name) {
  for (const Difficulty& d : difficulties()) {
    const std::string head = "Level" + std::string(d.name);
    if (name.size() > head.size() && name.compare(0, head.size(), head) == 0 &&
        std::all_of(name.begin() + std::ptrdiff_t(head.size()), name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

// The scenes of the folder that are not levels (the menu, test grounds), sorted.
std::vector<std::string> otherScenes(const std::string& contentDir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : fs::directory_iterator(fs::path(contentDir) / "scenes", ec)) {
    if (e.path().extension() != ".json") continue;
    std::string name = e.path().stem().string();
    if (!isLevelName(name)) out.push_back(name);
  }
  // Directory order is unspecified, so sorting keeps the output the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

bool sceneExists(const std::string& contentDir, const std::string& name) {
  // A name is a file name in scenes/, never a path.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.')
    return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(contentDir) / "scenes" / (name + ".json"), ec);
}

std::string sceneNamesHint(const std::string& contentDir) {
  std::ostringstream s;
  s << "Scenes: " << join(otherScenes(contentDir)) << ", and the levels, \"Level\" + difficulty + number (1-"
    << kLevelsPerRoom << "):\n";
  for (const Difficulty& d : difficulties()) {
    std::string name = "  Level" + std::string(d.name) + "1-" + std::to_string(kLevelsPerRoom);
    // Pads to 22 characters but always leaves a space before the room: a name of 15 grows to 22,
    // one of 25 to 26.
    name.resize(std::max<std::size_t>(name.size() + 1, 22), ' ');
    s << name << d.room << "\n";
  }
  s << "'carpet-rally levels' lists every level with its medal times.\n";
  return s.str();
}

int listLevels(const std::string& contentDir, std::ostream& out) {
  nlohmann::json medals;
  int rc = 0;
  {
    std::ifstream in(fs::path(contentDir) / "medals.json");
    // With exceptions off, a missing file and broken JSON both come back as a discarded value. The
    // empty object put in its place lets the table go on with dashes.
    medals = nlohmann::json::parse(in, nullptr, false);
    if (medals.is_discarded() || !medals.is_object()) {
      out << "(no medal times: " << (fs::path(contentDir) / "medals.json").string() << " cannot be read)\n";
      medals = nlohmann::json::object();
      rc = 1;
    }
  }
  auto time = [](const nlohmann::json& v) {
    if (!v.is_number()) return std::string("-");
    std::ostringstream t;
    t.setf(std::ios::fixed);
    t.precision(1);
    t << v.get<double>();
    return t.str();
  };
  for (const Difficulty& d : difficulties()) {
    out << d.room << " (" << d.name << ")\n";
    out << "  scene                gold  silver  bronze\n";
    for (int n = 1; n <= kLevelsPerRoom; ++n) {
      const std::string scene = "Level" + std::string(d.name) + std::to_string(n);
      if (!sceneExists(contentDir, scene)) continue;
      // A level without an entry yields null, which fails the array check, so its three columns
      // show "-".
      const nlohmann::json m = medals.value(scene, nlohmann::json());
      const bool ok = m.is_array() && m.size() == 3;
      std::string line = "  " + scene;
      line.resize(22, ' ');
      // Right-aligns a time in its column: "9.5" in a width of 8 gets five spaces before it. A
      // value as wide as the column or wider still gets one space, so columns never run together.
      auto col = [&](int i, std::size_t width) {
        std::string v = ok ? time(m[std::size_t(i)]) : "-";
        line += std::string(width > v.size() ? width - v.size() : 1, ' ') + v;
      };
      col(0, 4);
      col(1, 8);
      col(2, 8);
      out << line << "\n";
    }
  }
  const std::vector<std::string> others = otherScenes(contentDir);
  if (!others.empty()) out << "Other scenes: " << join(others) << "\n";
  return rc;
}

}  // namespace cr
