// The run report names the scene on every line and marks when the car gets stuck and free again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/RunReporter.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace

TEST(RunReporter, StuckAgainstAWallBeginsAndEndsOnceEachAndEveryLineNamesTheScene) {
  TempFolder tmp;
  std::string path = tmp / "run.jsonl";
  {
    DrivingGround g(tmp.path());
    ASSERT_TRUE(g.started);
    g.game->addSystem(std::make_unique<RunReporter>(path));
    // Nose to the proving ground's low wall (z = 4.9 to 5.1), full throttle for 3 s.
    g.place({0, 0, 4.7f}, {0, 0, 0});
    g.seconds(0.3f);
    g.key("up", true);
    g.seconds(3);
    EXPECT_TRUE(g.car()->IsStuck);
    // Lever to reverse, press again: the car backs away and is free.
    g.key("up", false);
    g.key("r", true);
    g.seconds(0.1f);
    g.key("r", false);
    g.seconds(0.2f);
    g.key("up", true);
    g.seconds(1);
    EXPECT_FALSE(g.car()->IsStuck);
  }
  std::vector<std::string> lines = linesOf(testutil::readText(path));
  ASSERT_GT(lines.size(), 30u);
  std::vector<std::pair<std::string, double>> events;
  for (const std::string& l : lines) {
    // "scene" comes last, so old reports compare after stripping it.
    const std::string tail = ",\"scene\":\"DrivingTest\"}";
    ASSERT_GE(l.size(), tail.size());
    EXPECT_EQ(l.substr(l.size() - tail.size()), tail) << l;
    auto j = nlohmann::json::parse(l);
    if (j.contains("event")) events.emplace_back(j["event"].get<std::string>(), j["time"].get<double>());
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "stuckBegin");
  // Two seconds of full throttle without moving, counted from when the car came to rest on the wall.
  EXPECT_GT(events[0].second, 0.3 + 2.0);
  EXPECT_LT(events[0].second, 3.0);
  EXPECT_EQ(events[1].first, "stuckEnd");
  EXPECT_GT(events[1].second, 3.3);
}
