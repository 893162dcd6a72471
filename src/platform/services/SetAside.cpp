/*
 * Moves a file out of the way under a dated sibling name and later thins out the older siblings.
 * The name setAsideFile builds is the one parseCopy takes apart, so the two must change together:
 * pruneSetAside neither counts nor deletes a name that parseCopy refuses. Nothing is remembered
 * between calls; the folder listing is the record of which copies exist.
 */
#include "platform/services/SetAside.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/Files.h"

namespace cr {
namespace {

constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS

// Order of a set-aside name: its stamp, then its "-N" (none first). Names not of that form have
// no order and are left alone.
struct Copy {
  std::string stamp;
  long suffix = 0;
  std::filesystem::path path;
};

std::optional<Copy> parseCopy(const std::filesystem::path& p, const std::string& prefix) {
  const std::string name = p.filename().string();
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + kStampLength) return std::nullopt;
  Copy c{name.substr(prefix.size(), kStampLength), 0, p};
  const std::string rest = name.substr(prefix.size() + kStampLength);
  if (rest.empty()) return c;
  // A suffix is a dash and one to four digits: "-12" gives 12, while "-", "-x" and "-12345" are
  // refused. The limit also keeps std::stol from overflowing.
  if (rest.size() < 2 || rest.size() > 5 || rest[0] != '-' ||
      !std::all_of(rest.begin() + 1, rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  c.suffix = std::stol(rest.substr(1));
  return c;
}

}  // namespace

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

SetAsideResult setAsideFile(const std::string& path, const std::string& stamp) {
  SetAsideResult r;
  const std::string base = path + ".bad-" + stamp;
  r.target = base;
  // With the plain name and "-1" taken this stops at "-2"; "-999" is the last name tried. The
  // check after the loop matters because rename would replace an existing file.
  for (int n = 1; pathExists(r.target) && n < 1000; ++n) r.target = base + "-" + std::to_string(n);
  if (pathExists(r.target)) {
    r.error = EEXIST;
    return r;
  }
  r.ok = std::rename(path.c_str(), r.target.c_str()) == 0;
  if (!r.ok) r.error = errno;
  return r;
}

void pruneSetAside(const std::string& path, std::size_t keep,
                   const std::function<bool(const std::string& copy)>& keepAnyway) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  fs::path folder = file.parent_path();
  // A bare file name has an empty parent path, which directory_iterator cannot open.
  if (folder.empty()) folder = ".";
  const std::string prefix = file.filename().string() + ".bad-";
  std::vector<Copy> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (std::optional<Copy> c = parseCopy(it->path(), prefix)) found.push_back(std::move(*c));
  if (found.size() <= keep) return;
  std::sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
    // Fixed-width stamps with the year first sort by time as plain text; suffixes compare as
    // numbers, so "-10" counts as newer than "-9".
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.suffix > b.suffix;  // newest first
  });
  for (std::size_t i = keep; i < found.size(); ++i)
    if (!keepAnyway || !keepAnyway(found[i].path.string())) fs::remove(found[i].path, ec);
}

}  // namespace cr
