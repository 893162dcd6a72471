#pragma once
// Where the game's content folder is when --content does not say. In this order:
//   1. the source tree's content/ the program was built from, only for a program run from its
//      build folder (the executable lies in the build tree: a developer's build);
//   2. <prefix>/share/carpet-rally/content, where <prefix> is the folder above the executable's
//      own folder (an installed game, wherever the prefix was moved to);
//   3. the data folder of the prefix given at build time (CMAKE_INSTALL_FULL_DATADIR).
// An installed game therefore never reads the source tree, even while that tree still exists.
// The first that holds a build order ("build_order.json") wins; with none, the first candidate's
// path is returned so the error names what was looked for.
#include <string>
#include <vector>

namespace cr {

// Whether the executable lies in the build tree `buildDir` (empty or unknown paths: no).
bool runFromBuildFolder(const std::string& exePath, const std::string& buildDir);
// The candidate folders in lookup order (exePath: the running executable; empty: skipped).
std::vector<std::string> contentDirCandidates(const std::string& sourceContentDir, const std::string& buildDir,
                                              const std::string& exePath, const std::string& installDataDir);
std::string findContentDir(const std::string& sourceContentDir, const std::string& buildDir, const std::string& exePath,
                           const std::string& installDataDir);
// The running executable's path (/proc/self/exe), or empty.
std::string executablePath();

}  // namespace cr
