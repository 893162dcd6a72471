// The course generator as shipped: the same inputs write the same bytes, a hand-edited level is left
// alone, and what it writes loads in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/MedalTable.h"
#include "platform/core/ContentText.h"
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

// The scenes come out of the engine's content writer: read back and written again, each is the
// same text, keys in the order the generator gave them.
TEST(CourseGen, ScenesAreInTheContentLayout) {
  TempFolder out;
  ASSERT_EQ(generate(out.path()), 0);
  for (const char* name : {"LevelEasy4", "LevelMedium1", "LevelUltraHard42"}) {
    std::string text = readAll(fs::path(out.path()) / "scenes" / (std::string(name) + ".json"));
    EXPECT_EQ(cr::toContentText(nlohmann::ordered_json::parse(text)), text) << name;
    EXPECT_NE(text.find("{\"template\": \"MainLevelManager\"}"), std::string::npos) << name;
  }
}

TEST(CourseGen, LeavesAHandEditedLevelAloneAndStillRatesIt) {
  TempFolder out;
  const std::string mine =
      R"({"objects": [{"name": "Course", "components": [{"type": "RacingLine", "Points": [[0, 0, 0], [0, 0, 60]]}]}]}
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

// The shipped levels as the generator wrote them: wherever the skirting runs (narrow stretches,
// their tapers, beside a ramp) it leaves the car a lane about the racing line; each ramp has its
// skirting raised beside it; ramps are laid in every room and propellers only from the Kids Room on.
TEST(CourseGen, ShippedSkirtingLeavesTheLaneAndRampsAndPropellersFollowTheRooms) {
  using nlohmann::json;
  const double kLane = 0.2;  // m from the line to a wall's face: half the car's width and a margin
  const char* rooms[] = {"Easy", "Medium", "Hard", "VeryHard", "UltraHard"};
  for (int r = 0; r < 5; ++r) {
    int ramps = 0, propellers = 0;
    for (int n = 4; n <= 42; ++n) {
      std::string name = std::string("Level") + rooms[r] + std::to_string(n);
      json scene = json::parse(readAll(fs::path(CR_SOURCE_DIR) / "content" / "scenes" / (name + ".json")));
      std::vector<std::pair<double, double>> line;
      json children;
      for (const json& o : scene.at("objects"))
        if (o.value("name", "") == "Course") {
          for (const json& p : o.at("components").at(0).at("Points")) line.emplace_back(p.at(0), p.at(2));
          children = o.at("children");
        }
      ASSERT_GT(line.size(), 50u) << name;
      int levelRamps = 0, raisedWalls = 0;
      double closest = 1e9;
      std::string closestWall;
      struct Segment {
        double cx, cz, dx, dz, half;
        // Distance (m) from (x, z) to the segment's centre line.
        double distance(double x, double z) const {
          double along = std::clamp((x - cx) * dx + (z - cz) * dz, -half, half);
          return std::hypot(x - (cx + dx * along), z - (cz + dz * along));
        }
      };
      std::vector<Segment> sides, caps;
      for (const json& c : children) {
        std::string t = c.value("template", ""), cn = c.value("name", "");
        levelRamps += t == "Ramp", propellers += t == "ObstacleRotatorZ";
        if (cn.rfind("Wall", 0) != 0) continue;
        double cx = c.at("position").at(0), cy = c.at("position").at(1), cz = c.at("position").at(2);
        double yaw = double(c.at("rotation").at(1)) * M_PI / 180, half = double(c.at("scale").at(2)) / 2;
        double thick = double(c.at("scale").at(0)) / 2;
        double dx = std::sin(yaw), dz = std::cos(yaw);
        if (cn.rfind("WallE", 0) == 0) caps.push_back({cx, cz, dx, dz, half});
        if (cn.rfind("WallL", 0) != 0 && cn.rfind("WallR", 0) != 0) continue;  // the end caps cross the road
        sides.push_back({cx, cz, dx, dz, half});
        raisedWalls += cy > 0.08;
        for (auto [x, z] : line) {
          double d = sides.back().distance(x, z) - thick;
          if (d < closest) closest = d, closestWall = cn;
        }
      }
      EXPECT_GT(closest, kLane) << name << ": " << closestWall << " stands in the car's lane";
      // Both ends of each cap meet the skirting: no gap a car could leave the course through.
      ASSERT_EQ(caps.size(), 2u) << name;
      for (const Segment& cap : caps)
        for (int end : {-1, 1}) {
          double x = cap.cx + cap.dx * cap.half * end, z = cap.cz + cap.dz * cap.half * end, gap = 1e9;
          for (const Segment& side : sides) gap = std::min(gap, side.distance(x, z));
          EXPECT_LT(gap, 0.1) << name << ": a gap of " << gap << " m between a cap and the skirting";
        }
      EXPECT_EQ(raisedWalls, 2 * levelRamps) << name << ": skirting raised on both sides of each ramp";
      ramps += levelRamps;
    }
    EXPECT_GT(ramps, 30) << rooms[r];
    if (r < 3) EXPECT_EQ(propellers, 0) << rooms[r];
    else EXPECT_GT(propellers, 30) << rooms[r];
  }
}

// The room's set pieces as the shipped levels have them (the hand-edited ones too): every level shows
// several of its room's own pieces, and no corner of one comes near the road of any leg.
TEST(CourseGen, ShippedRoomDressingStandsClearOfTheRoad) {
  using nlohmann::json;
  json rooms = json::parse(readAll(fs::path(CR_SOURCE_DIR) / "tools" / "coursegen" / "rooms.json")).at("rooms");
  for (const json& room : rooms) {
    // The room's own set pieces (the props it shares with the verge toys and the furniture stand
    // where those are placed, just outside the skirting).
    std::set<std::string> pieces;
    for (const json& n : room.at("dressing")) pieces.insert(n.get<std::string>());
    for (const char* list : {"obstacles", "decor"})
      for (const json& n : room.at(list)) pieces.erase(n.get<std::string>());
    for (int n : {1, 2, 3, 4, 9, 15, 22, 30, 37, 42}) {
      std::string name = "Level" + room.at("difficulty").get<std::string>() + std::to_string(n);
      json scene = json::parse(readAll(fs::path(CR_SOURCE_DIR) / "content" / "scenes" / (name + ".json")));
      std::vector<std::pair<double, double>> line;
      json children;
      for (const json& o : scene.at("objects"))
        if (o.value("name", "") == "Course") {
          for (const json& comp : o.at("components"))
            if (comp.value("type", "") == "RacingLine")
              for (const json& p : comp.at("Points")) line.emplace_back(p.at(0), p.at(2));
          children = o.at("children");
        }
      auto toRoad = [&](double x, double z) {
        double best = 1e9;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
          auto [ax, az] = line[i];
          double dx = line[i + 1].first - ax, dz = line[i + 1].second - az, len2 = dx * dx + dz * dz;
          double t = std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0, 1.0);
          best = std::min(best, std::hypot(x - ax - dx * t, z - az - dz * t));
        }
        return best;
      };
      // Where the road's edge runs: the skirting's distance from the line, taken at the nine-tenths
      // mark (the pieces behind the start, past the line's first point, lie farther from it).
      std::vector<double> walls;
      for (const json& c : children)
        if (c.value("name", "").rfind("WallL", 0) == 0 || c.value("name", "").rfind("WallR", 0) == 0)
          walls.push_back(toRoad(c.at("position").at(0), c.at("position").at(2)));
      ASSERT_GT(walls.size(), 10u) << name;
      std::sort(walls.begin(), walls.end());
      const double edge = walls[walls.size() * 9 / 10];
      std::set<std::string> seen;
      for (const json& c : children) {
        std::string t = c.value("template", "");
        if (!pieces.count(t) || c.contains("name")) continue;
        seen.insert(t);
        const json& f = room.at("footprint").at(t);
        double x = c.at("position").at(0), z = c.at("position").at(2),
               yaw = double(c.at("rotation").at(1)) * M_PI / 180;
        for (int i = -1; i <= 1; i += 2)
          for (int k = -1; k <= 1; k += 2) {
            double lx = i * double(f.at(0)) / 2, lz = k * double(f.at(1)) / 2;
            double px = x + lx * std::cos(yaw) + lz * std::sin(yaw), pz = z - lx * std::sin(yaw) + lz * std::cos(yaw);
            EXPECT_GT(toRoad(px, pz), edge + 0.2) << name << ": a corner of " << t << " near the road";
          }
      }
      EXPECT_GE(seen.size(), 3u) << name << ": too few of the room's set pieces";
    }
  }
}
