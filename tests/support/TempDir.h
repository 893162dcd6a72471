#pragma once
// A fresh folder under the system's temp dir, removed with everything in it at the end of the test.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace cr::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("carpet-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path() const { return _path.string(); }
  std::string file(const std::string& rel) const { return (_path / rel).string(); }
  // Writes text to a file below the folder, creating folders on the way.
  void write(const std::string& rel, const std::string& text) const {
    auto p = _path / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace cr::test
