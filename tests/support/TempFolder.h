/*
 * Gives a test a private directory whose lifetime is that of the owning object, plus free helpers
 * that write, read and list files by full path.
 */
#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace cr::testutil {

class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/cr-test-XXXXXX";
    // mkdtemp replaces the X's inside pattern's own buffer, so pattern holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // Without owner rights on the folder, say after a test made it read-only, its entries could
    // not be removed; errors go to ec because a destructor must not throw.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(_path, ec);
  }
  // A copy would delete the same folder a second time, while the other still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

inline void writeText(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string.
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the folder (not recursive), sorted.
inline std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator's order is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cr::testutil
