// The windowed program's offscreen paths: `--screenshot` (under Xvfb with Mesa in CI; Mesa's EGL
// also renders with no display at all), and the clear failure of a window without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/png/PngReader.h"
#include "support/TempDir.h"

namespace {

struct RunResult {
  int code;
  std::string output;
};

// withoutDisplay: as on a machine with no display at all.
RunResult run(const std::string& args, bool withoutDisplay = false, const std::string& envPrefix = "") {
  std::string env = withoutDisplay ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " : "";
  std::string cmd = envPrefix + env + "'" + CR_CARPET_EXE + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (p && std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

TEST(Screenshot, WritesAPictureOfTheWindowSizeThatShowsTheScene) {
  cr::test::TempDir dir;
  const std::string png = dir.file("menu.png");
  // Mesa's driver and D-Bus keep a few allocations to the end of the process; in a sanitizer build
  // the child would fail on them. Our own code's leaks are checked by the in-process tests.
  const std::string quietLeaks = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
  RunResult r = run("--scene MainMenu1 --frames 3 --offline --data-dir '" + dir.path() + "' --screenshot '" + png + "'",
                    false, quietLeaks);
  // Offscreen pictures need a display or an EGL driver that renders without one (Mesa does).
  if (r.code == 1 && r.output.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << (haveDisplay() ? "no OpenGL 3.3 context on this display: " : "no display and no offscreen GL: ")
                 << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(cr::readPng(png, w, h, rgba, error)) << error;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // A lit room with a title and a button: many colours, not one flat fill.
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
    colours.insert(std::uint32_t(rgba[i] >> 3) << 10 | std::uint32_t(rgba[i + 1] >> 3) << 5 |
                   std::uint32_t(rgba[i + 2] >> 3));
  EXPECT_GT(colours.size(), 50u);
}

TEST(Screenshot, NoDisplayMeansAClearMessageAndExitCodeOne) {
  cr::test::TempDir dir;
  RunResult r = run("--frames 1 --offline --data-dir '" + dir.path() + "'", true);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot open a window"), std::string::npos) << r.output;
  // The same game runs headless.
  EXPECT_EQ(run("--headless --frames 5 --offline --data-dir '" + dir.path() + "'").code, 0);
}

}  // namespace
