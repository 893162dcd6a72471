// The course generator as shipped: the same inputs write the same bytes, a hand-edited level is left
// alone, and what it writes loads in the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/MedalTable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using cr::testutil::TempFolder;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Runs the generator on the shipped room and course descriptions (without measured laps, so the
// medals come from the generator's own estimate), writing into `out`.
int generate(const fs::path& out) {
  TempFolder tools;
  for (const char* f : {"rooms.json", "courses.json"})
    fs::copy_file(fs::path(CR_SOURCE_DIR) / "tools" / "coursegen" / f, fs::path(tools.path()) / f);
  std::string cmd = std::string("'") + CR_COURSEGEN_EXE + "' --tools '" + tools.path() + "' --content '" +
                    out.string() + "' --out '" + out.string() + "' >/dev/null";
  return std::system(cmd.c_str());
}

}  // namespace

TEST(CourseGen, SameInputsWriteTheSameBytes) {
  TempFolder a, b;
  ASSERT_EQ(generate(a.path()), 0);
  ASSERT_EQ(generate(b.path()), 0);
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(a.path())) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), a.path());
    ++files;
    EXPECT_EQ(readAll(e.path()), readAll(fs::path(b.path()) / rel)) << rel;
  }
  // 207 generated scenes (three Living Room levels are hand-made, not here), the build order, the medals.
  EXPECT_EQ(files, 209);
  std::string order = readAll(fs::path(a.path()) / "build_order.json");
  EXPECT_LT(order.find("\"MainMenu1\""), order.find("\"LevelEasy1\""));
  EXPECT_LT(order.find("\"LevelEasy42\""), order.find("\"LevelMedium1\""));
  EXPECT_NE(order.find("\"LevelUltraHard42\"\n"), std::string::npos) << "the order ends on the last level";
}

TEST(CourseGen, LeavesAHandEditedLevelAloneAndStillRatesIt) {
  TempFolder out;
  const std::string mine = R"({"objects": [{"name": "Course", "components": [{"type": "RacingLine", "Points": [[0, 0, 0], [0, 0, 60]]}]}]}
)";
  writeAll(fs::path(out.path()) / "scenes" / "LevelEasy2.json", mine);
  ASSERT_EQ(generate(out.path()), 0);
  EXPECT_EQ(readAll(fs::path(out.path()) / "scenes" / "LevelEasy2.json"), mine);
  EXPECT_TRUE(fs::exists(fs::path(out.path()) / "scenes" / "LevelEasy4.json"));
  cr::MedalTable t = cr::MedalTable::load((fs::path(out.path()) / "medals.json").string());
  EXPECT_TRUE(t.contains("LevelEasy4"));
  EXPECT_FALSE(t.contains("LevelEasy1")) << "a hand-edited level that is not there has nothing to rate";
  // A 60 m straight from a standing start: the medals come from its own line.
  EXPECT_EQ(t.medalFor("LevelEasy2", 1.f), cr::Medal::Gold);
  EXPECT_EQ(t.medalFor("LevelEasy2", 60.f), cr::Medal::None);
}

TEST(MedalTable, MedalsFollowTheTargetTimes) {
  cr::MedalTable t = cr::MedalTable::fromText(R"({"LevelEasy4": [30.5, 36.0, 44.0], "LevelBad": [40, 30, 20]})");
  struct Case {
    float best;
    cr::Medal medal;
  };
  for (Case c : {Case{30.5f, cr::Medal::Gold}, Case{30.6f, cr::Medal::Silver}, Case{36.f, cr::Medal::Silver},
                 Case{44.f, cr::Medal::Bronze}, Case{44.01f, cr::Medal::None}, Case{0.f, cr::Medal::None},
                 Case{9999.f, cr::Medal::None}})
    EXPECT_EQ(t.medalFor("LevelEasy4", c.best), c.medal) << c.best;
  EXPECT_FALSE(t.contains("LevelBad")) << "targets out of order are refused";
  EXPECT_EQ(t.medalFor("LevelMedium9", 1.f), cr::Medal::None);
}
