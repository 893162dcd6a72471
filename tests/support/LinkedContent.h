#pragma once
// A content folder for a test: every folder and file of the game's own content is linked in, except
// the scenes and the build order, which the test writes (or links one by one). Shipped files are
// never written through: a scene the test writes is a file of its own, not a link.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "support/TempFolder.h"

namespace cr::testutil {

class LinkedContent {
 public:
  LinkedContent() {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(shipped())) {
      const std::string n = e.path().filename().string();
      if (n != "scenes" && n != "build_order.json") fs::create_directory_symlink(e.path(), root() / n);
    }
    fs::create_directory(root() / "scenes");
  }

  std::string path() const { return _folder.path(); }
  // Writes a file of the folder (a path relative to it, e.g. "scenes/Props.json").
  void write(const std::string& rel, const std::string& text) const { std::ofstream(root() / rel) << text; }
  // Links a shipped scene into the folder.
  void linkScene(const std::string& name) const {
    std::filesystem::create_symlink(shipped() / "scenes" / (name + ".json"), root() / "scenes" / (name + ".json"));
  }
  static std::filesystem::path shipped() { return defaultContentDir(); }

 private:
  std::filesystem::path root() const { return _folder.path(); }
  TempFolder _folder;
};

}  // namespace cr::testutil
