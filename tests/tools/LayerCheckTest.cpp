// The layer check (tools/check_layers.py): the shipped sources pass, and each kind of break is
// refused with a line naming the file, the include and the reason.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using cr::testutil::TempFolder;

namespace {

// Each test runs the Python script as a child process and judges it by exit status and printed
// text. One test points it at the real source tree; the other builds a throwaway tree holding a
// single one-line source per case, so a verdict can only come from that include. The status starts
// at -1, so a run that could not be launched never looks like a pass.
struct CheckRun {
  int status = -1;
  std::string out;
};

CheckRun checkLayers(const std::string& root) {
  // The script comes from the source tree whatever root it checks. popen captures only stdout, so
  // 2>&1 brings error messages into the text too.
  std::string cmd = std::string("python3 '") + CR_SOURCE_DIR + "/tools/check_layers.py' --root '" + root + "' 2>&1";
  CheckRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), int(buf.size()), p)) r.out += buf.data();
  // pclose gives a wait status, not the bare exit code; it is 0 only when the command exited with
  // 0.
  r.status = pclose(p);
  return r;
}

void writeSource(const fs::path& root, const std::string& rel, const std::string& include) {
  fs::path p = root / "src" / rel;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "#include " << include << "\n";
}

}  // namespace

TEST(LayerCheck, TheShippedSourcesFollowTheOrder) {
  CheckRun r = checkLayers(CR_SOURCE_DIR);
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(LayerCheck, RefusesEachKindOfBreak) {
  struct Case {
    const char* file;
    const char* include;
    const char* expect;  // part of the line the check prints, or "" when the include is fine
  };
  const Case cases[] = {
      {"platform/render/A.cpp", "\"platform/ui/UiLayout.h\"", ""},
      {"platform/ui/B.cpp", "\"platform/render/Render.h\"", "engine module ui includes render, which sits above it"},
      {"platform/core/C.cpp", "\"platform/input/Input.h\"", "engine module core includes input"},
      {"platform/core/D.cpp", "\"level/FinishLine.h\"", "engine module core includes the game level"},
      {"platform/png/E.cpp", "\"platform/sdl/SdlWindow.h\"", "backend png includes backend sdl"},
      {"level/F.cpp", "\"platform/gfx/internal/TextLayout.h\"", "game folder level includes an engine internal"},
      {"progress/G.cpp", "\"online/Leaderboards.h\"", "game folder progress includes online, which sits above it"},
      {"menus/H.cpp", "\"platform/bullet/BulletPhysics.h\"", "game folder menus includes the backend bullet"},
      {"vehicle/I.cpp", "<SDL2/SDL.h>", "<SDL2/SDL.h> belongs to the sdl backend"},
      {"level/J.cpp", "\"../platform/gfx/internal/TextLayout.h\"", "climbs out with .."},
      {"app/K.cpp", "\"platform/sdl/SdlWindow.h\"", ""},
  };
  for (const Case& c : cases) {
    TempFolder root;
    writeSource(root.path(), c.file, c.include);
    CheckRun r = checkLayers(root.path());
    if (*c.expect == '\0') {
      EXPECT_EQ(r.status, 0) << c.file << ": " << r.out;
    } else {
      EXPECT_NE(r.status, 0) << c.file;
      // A non-zero status alone could also mean the script failed to run, so the text must name
      // the place, e.g. "src/platform/ui/B.cpp:1", and the reason.
      EXPECT_NE(r.out.find(std::string("src/") + c.file + ":1"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    }
  }
}
