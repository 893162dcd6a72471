#include "app/SaveTool.h"

#include "app/CommandLine.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "online/CloudSaveString.h"
#include "platform/services/Culture.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Files.h"
#include "progress/MainLevelManager.h"
#include "progress/PlayerDataLimits.h"
#include "progress/PlayerDataText.h"
#include "progress/SaveCodec.h"
#include "progress/SaveSystem.h"

namespace cr {

namespace {

// A text form or a cloud string is a few kilobytes; this only keeps a wrong argument (a disk
// image, a FIFO) from being pulled into memory.
constexpr std::size_t kMaxInputBytes = 1u << 20;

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

// A save written into the data folder of a running game would be overwritten by that game's next
// save (or would overwrite what it saves): refused. The lock is held until the write is done.
bool mayWrite(const std::string& path, std::optional<DataFolderLock>& lock, std::ostream& err) {
  if (DataFolderLock::acquireIfUsed(folderOf(path), lock)) return true;
  err << path << ": the game is running with this data folder; close it first (nothing written)\n";
  return false;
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
  std::optional<DataFolderLock> lock;
  if (!mayWrite(a.positional[1], lock, err)) return 1;
  std::string text;
  if (!readInput(a.positional[0], text, err)) return 1;
  std::string why;
  std::optional<PlayerData> data = playerDataFromText(text, &why);
  if (!data) {
    if (why == "none") why = "the text holds no record (\"none\"); a save file always holds one";
    err << a.positional[0] << ": " << why << "\n";
    return 1;
  }
  if (std::string never = valueTheGameNeverWrites(*data); !never.empty()) {
    err << a.positional[0] << ": " << never << " (nothing written)\n";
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
  std::optional<DataFolderLock> lock;
  if (!mayWrite(saveFile, lock, err)) return 1;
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
  CloudLoadResult r = parseCloudProgress(text, *a.culture, progress);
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

int runSaveCommand(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  Args a;
  a.positional = cl.saveArgs;
  a.culture = cl.saveCulture.empty() ? &Culture::fromEnvironment() : Culture::byName(cl.saveCulture);
  if (!a.culture) {
    err << "unknown culture '" << cl.saveCulture << "'\n";
    return 2;
  }
  struct Command {
    const char* name;
    int (*run)(const Args&, std::ostream&, std::ostream&);
  };
  static const Command commands[] = {
      {"inspect", inspect},
      {"write", write},
      {"cloud-export", cloudExport},
      {"cloud-import", cloudImport},
  };
  for (const Command& c : commands)
    if (cl.saveCommand == c.name) return c.run(a, out, err);
  err << "unknown save command '" << cl.saveCommand << "'\n";
  return 2;
}

int runSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
  int code = 0;
  std::optional<CommandLine> cl = parseCommandLine(argc, argv, out, err, code);
  if (!cl) return code;
  if (cl->command != CommandLine::Command::Save) {
    err << "carpet-rally: expected 'save COMMAND ...'\n";
    return 2;
  }
  return runSaveCommand(*cl, out, err);
}

}  // namespace cr
