// Where the game finds its content: the source tree first, then an installed prefix.
#include <gtest/gtest.h>

#include "app/ContentLocation.h"
#include "support/TempDir.h"

namespace cr {
namespace {

// The files are created from the last candidate to the first, so each write must displace the
// answer before it: system, then installed, then source. Creating source first would hide whether
// the other two are ever found.
TEST(ContentLocation, SourceTreeFirstThenThePrefixBesideTheExecutableThenTheBuildTimeDataFolder) {
  test::TempDir t;
  const std::string source = t.file("src/content"), prefix = t.file("opt/game"), datadir = t.file("usr/share");
  const std::string exe = prefix + "/bin/carpet-rally";
  // The prefix is the folder above the executable's bin: opt/game/bin/carpet-rally leads to
  // opt/game/share/carpet-rally/content.
  const std::string installed = prefix + "/share/carpet-rally/content", system = datadir + "/carpet-rally/content";
  EXPECT_EQ(contentDirCandidates(source, exe, datadir), (std::vector<std::string>{source, installed, system}));

  EXPECT_EQ(findContentDir(source, exe, datadir), source) << "nothing exists: the source path names the miss";
  t.write("usr/share/carpet-rally/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, exe, datadir), system);
  t.write("opt/game/share/carpet-rally/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, exe, datadir), installed);
  t.write("src/content/build_order.json", "{}");
  EXPECT_EQ(findContentDir(source, exe, datadir), source);
}

}  // namespace
}  // namespace cr
