// --ui-dump and --window: the program lists the widgets on screen for a chosen window size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "support/TempDir.h"

namespace {

// Runs the program through the shell and returns its exit code, or -1 if it did not exit normally,
// for instance when a signal ended it. The arguments go into the command line as they are, so
// callers must quote paths themselves.
int runGame(const std::string& args) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UiDump, ListsTheWidgetsOnScreenInTheChosenWindowSize) {
  cr::test::TempDir t;
  t.write("open.txt", "0.3 click @SettingsButton\n");
  const std::string dump = t.file("ui.json");
  ASSERT_EQ(runGame("--headless --offline --frames 40 --window 1024x768 --data-dir '" + t.path() + "' --input '" +
                    t.file("open.txt") + "' --ui-dump '" + dump + "'"),
            0);
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(d["screen"], nlohmann::json::array({1024, 768}));
  // Both pointers refer into d, which must stay unchanged while they are used. A hidden settings
  // button does not count as found, while the dropdown is taken in either state and its shown flag
  // is checked at the end.
  const nlohmann::json* settings = nullptr;
  const nlohmann::json* dropdown = nullptr;
  for (const auto& w : d["widgets"]) {
    if (w["name"] == cr::names::SettingsButton && w["shown"]) settings = &w;
    if (w["name"] == cr::names::QualityDropdown) dropdown = &w;
  }
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ((*settings)["type"], "Button");
  EXPECT_EQ((*settings)["text"], "Settings");
  // The rect is x, y, width, height, so x + width and y + height must stay inside 1024 by 768.
  const auto& r = (*settings)["rect"];
  EXPECT_GE(r[0].get<float>(), 0);
  EXPECT_LE(r[0].get<float>() + r[2].get<float>(), 1024);
  EXPECT_LE(r[1].get<float>() + r[3].get<float>(), 768);
  ASSERT_NE(dropdown, nullptr) << "the settings panel opened by the click";
  EXPECT_EQ((*dropdown)["type"], "Dropdown");
  EXPECT_EQ((*dropdown)["options"].size(), 3u);
  EXPECT_TRUE((*dropdown)["shown"]);
}

}  // namespace
