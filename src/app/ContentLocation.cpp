/*
 * Works out where the program's files lie from the path of its executable. executablePath reads
 * that path from /proc and gives an empty string on failure, which the other functions take as
 * "unknown" and skip the places that depend on it. The source tree's content comes first, but only
 * for a program run from its build folder, so an installed copy does not pick it up.
 */
#include "app/ContentLocation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace cr {

namespace fs = std::filesystem;

bool runFromBuildFolder(const std::string& exePath, const std::string& buildDir) {
  if (exePath.empty() || buildDir.empty()) return false;
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(exePath, ec);
  if (ec) return false;
  const fs::path build = fs::weakly_canonical(buildDir, ec);
  if (ec || build.empty()) return false;
  // Component-wise prefix: /a/build-2/x is not inside /a/build.
  const fs::path dir = exe.parent_path();
  // With build /a/build and dir /a/build/bin, the walk uses up all of `build`, so b is its end and
  // the program counts as inside.
  auto [b, d] = std::mismatch(build.begin(), build.end(), dir.begin(), dir.end());
  return b == build.end() || (std::next(b) == build.end() && b->empty());  // a trailing "/" of buildDir
}

std::vector<std::string> contentDirCandidates(const std::string& sourceContentDir, const std::string& buildDir,
                                              const std::string& exePath, const std::string& installDataDir) {
  std::vector<std::string> out;
  if (!sourceContentDir.empty() && runFromBuildFolder(exePath, buildDir)) out.push_back(sourceContentDir);
  if (!exePath.empty()) {
    fs::path prefix = fs::path(exePath).parent_path().parent_path();
    out.push_back((prefix / "share" / "carpet-rally" / "content").string());
  }
  if (!installDataDir.empty()) out.push_back((fs::path(installDataDir) / "carpet-rally" / "content").string());
  return out;
}

std::string findContentDir(const std::string& sourceContentDir, const std::string& buildDir, const std::string& exePath,
                           const std::string& installDataDir) {
  auto candidates = contentDirCandidates(sourceContentDir, buildDir, exePath, installDataDir);
  for (const std::string& dir : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(dir) / "build_order.json", ec)) return dir;
  }
  // Nothing matched: the first candidate is returned anyway, so a result does not prove that the
  // folder exists.
  return candidates.empty() ? std::string("content") : candidates.front();
}

std::string executablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace cr
