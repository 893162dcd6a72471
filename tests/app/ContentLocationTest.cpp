// Where the game finds its content: the source tree only for a program in its build folder, then
// the prefix beside the executable, then the build-time data folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ContentLocation.h"
#include "support/TempDir.h"

namespace cr {
namespace {

TEST(ContentLocation, ABuildFolderProgramReadsTheSourceTreeFirst) {
  test::TempDir t;
  const std::string source = t.file("src/content"), build = t.file("src/build"), datadir = t.file("usr/share");
  const std::string exe = build + "/carpet-rally";
  const std::string beside = t.file("src/share/carpet-rally/content"), system = datadir + "/carpet-rally/content";
  EXPECT_EQ(contentDirCandidates(source, build, exe, datadir), (std::vector<std::string>{source, beside, system}));

  EXPECT_EQ(findContentDir(source, build, exe, datadir), source) << "nothing exists: the first path names the miss";
  t.write("usr/share/carpet-rally/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, build, exe, datadir), system);
  t.write("src/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, build, exe, datadir), source);
  EXPECT_EQ(findContentDir(source, build, build + "/bench/bench_render", datadir), source) << "below the build folder";
}

// An installed game reads the content beside it, never the source tree, even while the tree it
// was built from still exists.
TEST(ContentLocation, AnInstalledProgramNeverReadsTheSourceTree) {
  test::TempDir t;
  const std::string source = t.file("src/content"), build = t.file("src/build"), datadir = t.file("usr/share");
  t.write("src/content/build_order.json", "{}");
  t.write("usr/share/carpet-rally/content/build_order.json", "{}");
  const std::string installed = t.file("opt/game/share/carpet-rally/content");
  for (const std::string& exe : {t.file("opt/game/bin/carpet-rally"), t.file("src/build-2/bin/carpet-rally")}) {
    SCOPED_TRACE(exe);
    const auto candidates = contentDirCandidates(source, build, exe, datadir);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), source), 0);
    EXPECT_EQ(findContentDir(source, build, exe, datadir), datadir + "/carpet-rally/content");
  }
  t.write("opt/game/share/carpet-rally/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, build, t.file("opt/game/bin/carpet-rally"), datadir), installed);
  EXPECT_FALSE(runFromBuildFolder("", build));
  EXPECT_FALSE(runFromBuildFolder(t.file("opt/game/bin/carpet-rally"), ""));
  EXPECT_TRUE(runFromBuildFolder(build + "/carpet-rally", build + "/"));
}

}  // namespace
}  // namespace cr
