#include "app/SaveTool.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "online/CloudSaveString.h"
#include "platform/services/Culture.h"
#include "platform/services/Files.h"
#include "progress/MainLevelManager.h"
#include "progress/PlayerDataText.h"
#include "progress/SaveCodec.h"
#include "progress/SaveSystem.h"

namespace cr {

namespace {

// A text form or a cloud string is a few kilobytes; this only keeps a wrong argument (a disk
// image, a FIFO) from being pulled into memory.
constexpr std::size_t kMaxInputBytes = 1u << 20;

const char* kUsage =
    "usage: carpet-rally save inspect FILE\n"
    "       carpet-rally save write TEXT OUT\n"
    "       carpet-rally save cloud-export FILE [--culture C]\n"
    "       carpet-rally save cloud-import STRINGFILE FILE [--culture C]\n";

struct Args {
  std::vector<std::string> positional;
  const Culture* culture = nullptr;
};

// The progress a store would hold after starting with this record: item 0 of each kind owned and
// records arrays that old saves lack created, exactly as the game's store does on creation.
PlayerData asStoreHoldsIt(const std::optional<PlayerData>& loaded) {
  MainLevelManager store;  // a fresh store's values; not part of any world
  if (loaded) store.takeOver(*loaded);
  store.ownFirstItems();
  store.createMissingRecords();
  return store.toPlayerData();
}

bool readInput(const std::string& path, std::string& text, std::ostream& err) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::string why;
  std::optional<std::string> bytes = readFile(path, kMaxInputBytes, &why);
  if (!bytes) {
    err << path << ": cannot read: " << why << "\n";
    return false;
  }
  text = std::move(*bytes);
  return true;
}

int inspect(const Args& a, std::ostream& out, std::ostream& err) {
  std::string why;
  std::optional<PlayerData> data = SaveSystem::readSaveFile(a.positional[0], &why);
  out << playerDataToText(data);
  if (data) return 0;
  err << a.positional[0] << ": loads as none: " << why << "\n";
  return 1;
}

int write(const Args& a, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!readInput(a.positional[0], text, err)) return 1;
  std::string why;
  std::optional<PlayerData> data = playerDataFromText(text, &why);
  if (!data) {
    if (why == "none") why = "the text holds no record (\"none\"); a save file always holds one";
    err << a.positional[0] << ": " << why << "\n";
    return 1;
  }
  if (!SaveSystem::writeSaveFile(a.positional[1], *data, &why)) {
    err << a.positional[1] << ": cannot write: " << why << "\n";
    return 1;
  }
  out << "wrote " << a.positional[1] << "\n";
  return 0;
}

int cloudExport(const Args& a, std::ostream& out, std::ostream& err) {
  std::string why;
  std::optional<PlayerData> data = SaveSystem::readSaveFile(a.positional[0], &why);
  if (!data) {
    err << a.positional[0] << ": loads as none: " << why << "\n";
    return 1;
  }
  // What the game would upload after starting with this file.
  out << buildCloudSaveString(asStoreHoldsIt(data), *a.culture) << "\n";
  return 0;
}

int cloudImport(const Args& a, std::ostream& out, std::ostream& err) {
  const std::string& stringFile = a.positional[0];
  const std::string& saveFile = a.positional[1];
  std::string raw;
  if (!readInput(stringFile, raw, err)) return 1;
  // A string kept in a text file usually ends with a line break that the snapshot never has.
  if (!raw.empty() && raw.back() == '\n') raw.pop_back();
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  std::string text = decodeCloudBytes(raw);  // as the game decodes the snapshot's bytes

  std::optional<PlayerData> loaded;
  if (pathExists(saveFile)) {
    std::string why;
    loaded = SaveSystem::readSaveFile(saveFile, &why);
    if (!loaded) {
      // The game would start fresh and overwrite it at its next save; a support tool does not
      // destroy a file that a person may still want to look into.
      err << saveFile << ": exists but loads as none (" << why << "); not overwriting it\n";
      return 1;
    }
  }
  PlayerData progress = asStoreHoldsIt(loaded);
  CloudLoadResult r = parseCloudSaveString(text, *a.culture, progress);
  if (!r) {
    err << stringFile << ": " << (r.reason.empty() ? std::string("rejected") : r.reason) << "\n";
    return 1;
  }
  std::string why;
  if (!SaveSystem::writeSaveFile(saveFile, progress, &why)) {
    err << saveFile << ": cannot write: " << why << "\n";
    return 1;
  }
  out << "wrote " << saveFile << (loaded ? "" : " (new)") << " from " << r.pieces << " pieces"
      << (r.recordsLoaded ? ", records included" : ", records kept as they were") << "\n";
  return 0;
}

}  // namespace

int runSaveTool(int argc, char** argv) { return runSaveTool(argc, argv, std::cout, std::cerr); }

int runSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 3 || std::string(argv[1]) != "save") {
    err << kUsage;
    return 2;
  }
  std::string cmd = argv[2];
  Args a;
  std::string cultureName;
  bool cultureGiven = false;
  for (int i = 3; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--culture") {
      if (i + 1 >= argc) {
        err << "--culture needs a culture name (de-DE, en-US, invariant, ...)\n";
        return 2;
      }
      cultureName = argv[++i];
      cultureGiven = true;
    } else if (s.rfind("--culture=", 0) == 0) {
      cultureName = s.substr(10);
      cultureGiven = true;
    } else if (s.size() > 1 && s[0] == '-' && s[1] == '-') {
      err << "unknown option " << s << "\n" << kUsage;
      return 2;
    } else {
      a.positional.push_back(s);
    }
  }
  a.culture = cultureGiven ? Culture::byName(cultureName) : &Culture::fromEnvironment();
  if (!a.culture) {
    err << "unknown culture '" << cultureName << "'\n";
    return 2;
  }
  struct Command {
    const char* name;
    std::size_t args;
    bool takesCulture;
    int (*run)(const Args&, std::ostream&, std::ostream&);
  };
  static const Command commands[] = {
      {"inspect", 1, false, inspect},
      {"write", 2, false, write},
      {"cloud-export", 1, true, cloudExport},
      {"cloud-import", 2, true, cloudImport},
  };
  for (const Command& c : commands) {
    if (cmd != c.name) continue;
    if (a.positional.size() != c.args || (cultureGiven && !c.takesCulture)) {
      err << kUsage;
      return 2;
    }
    return c.run(a, out, err);
  }
  err << "unknown save command '" << cmd << "'\n" << kUsage;
  return 2;
}

}  // namespace cr
