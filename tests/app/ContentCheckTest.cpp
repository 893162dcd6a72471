// `carpet-rally content check`: passes on the shipped content, names each problem of a broken copy.
#include "app/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

void writeJson(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

int check(const std::string& dir, std::string& report) {
  std::ostringstream out;
  cr::ContentCheckOptions o;
  o.contentDir = dir;
  o.frames = 3;
  int n = cr::checkContent(o, out);
  report = out.str();
  return n;
}

}  // namespace

TEST(ContentCheck, TheShippedContentHasNoProblem) {
  std::string report;
  EXPECT_EQ(check(cr::defaultContentDir(), report), 0) << report;
  EXPECT_NE(report.find("0 problems"), std::string::npos) << report;
}

// Each break is in its own file, so each must come back as a line naming that file.
TEST(ContentCheck, ABrokenCopyGetsOneLineNamingEachBrokenFile) {
  cr::test::TempDir tmp;
  fs::path dir = fs::path(tmp.path()) / "content";
  fs::copy(cr::defaultContentDir(), dir, fs::copy_options::recursive);

  // A component type that does not exist, in a template.
  json car = readJson(dir / "templates/PlayerCar.json");
  car["root"]["components"].push_back({{"type", "NoSuchComponent"}});
  writeJson(dir / "templates/PlayerCar.json", car);
  // A scene that is not JSON.
  std::ofstream(dir / "scenes/Broken.json") << "{\"objects\": [";
  // A number beyond a double's range, in a template a level instances and in a scene.
  std::ofstream(dir / "templates/Huge.json") << R"({"root": {"name": "Huge", "position": [0, 1e400, 0]}})";
  std::ofstream(dir / "scenes/HugeNumber.json") << R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})";
  // Absurd values: a bonus coin worth millions, a level whose bronze takes days, a medal table
  // entry of a week.
  std::string coin = [&] {
    std::ifstream in(dir / "templates/CoinNew.json");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }();
  coin.replace(coin.find("\"CoinsAmount\": 5"), 16, "\"CoinsAmount\": 2000000000");
  std::ofstream(dir / "templates/CoinNew.json") << coin;
  std::ofstream(dir / "scenes/SlowMedals.json")
      << R"({"objects": [{"name": "Course", "components": [{"type": "LevelMedals", "Gold": 40, "Silver": 50, "Bronze": 500000}]}]})";
  json medals = readJson(dir / "medals.json");
  medals["LevelEasy2"] = {37.6, 46.0, 604800.0};
  writeJson(dir / "medals.json", medals);
  // A reference to an object that does not exist.
  writeJson(dir / "scenes/Dangling.json", json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Button",
                         "onClick": [{"target": "nowhere", "call": "ActualScene.GoToMainMenu"}]}]}]})"));
  // The build order names a scene without a file.
  json order = readJson(dir / "build_order.json");
  order["scenes"].push_back("NoSuchLevel");
  writeJson(dir / "build_order.json", order);

  std::string report;
  int problems = check(dir.string(), report);
  EXPECT_GE(problems, 4) << report;
  for (const char* says :
       {"templates/PlayerCar.json", "NoSuchComponent", "scenes/Broken.json", "templates/Huge.json",
        "scenes/HugeNumber.json", "templates/CoinNew.json", "CoinsAmount", "scenes/SlowMedals.json", "Bronze",
        "medals.json", "LevelEasy2", "scenes/Dangling.json", "nowhere", "build_order.json: ", "NoSuchLevel"})
    EXPECT_NE(report.find(says), std::string::npos) << says << "\n" << report;
  // Scenes that use the broken template fail too; scenes that do not are not reported.
  EXPECT_EQ(report.find("scenes/MainMenu1.json"), std::string::npos) << report;
}
