#include "progress/SaveSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/SetAside.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveCodec.h"
#include "progress/SaveFile.h"

namespace cr {

namespace {

// An empty data folder would put the save at the file-system root; nobody sets that on purpose.
bool usableFolder(const std::string& dataFolder, const char* what) {
  if (!dataFolder.empty()) return true;
  log::error(std::string(what) + " the progress: no data folder is set");
  return false;
}

// A save killed between creating its temporary file and the rename leaves that file behind
// ("playerSave.vardoData.tmp-XXXXXX", see platform/services/Files.h); the save file itself is whole either way.
// Leftovers are removed when a store loads; saves are synchronous, so none of this run is under way.
void removeStaleTemporaries(const std::string& dataFolder) {
  namespace fs = std::filesystem;
  const std::string prefix = std::string(SaveSystem::kFileName).substr(1) + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

// Set-aside copies of save files that do not load (platform/services/SetAside.h names them); at
// most kKeptSetAside stay, and never is a copy removed that still loads as a save.
constexpr std::size_t kKeptSetAside = 3;

// Save files found this run that exist but cannot be opened (permissions after a run as another
// user, an I/O error): not damaged, so never set aside, and never saved over while the game runs.
std::set<std::string>& unopenableThisRun() {
  static std::set<std::string> paths;
  return paths;
}

void noteUnopenable(const std::string& path, const std::string& why) {
  if (!unopenableThisRun().insert(path).second) return;  // said once a run
  log::error("The save file " + path + " cannot be opened (" + why +
             "); it is left as it is and this run's progress is not saved over it");
}

// A save file that exists but does not load is a player's progress we could not read, not one
// to overwrite: before a save replaces it, it is renamed aside (one log line). True when the
// path is free for the save: no file, a file that loads, or one moved aside. False (with a log
// line) when it could not be moved or cannot be opened at all; the save must then not be written.
bool setAsideUnreadable(const std::string& path) {
  if (unopenableThisRun().count(path)) return false;
  std::string why;
  bool cannotOpen = false;
  if (SaveSystem::readSaveFile(path, &why, &cannotOpen) || why == "no file") return true;
  if (cannotOpen) {
    noteUnopenable(path, why);
    return false;
  }
  const SetAsideResult moved = setAsideFile(path);
  if (!moved.ok) {
    log::error("The save file " + path + " does not load (" + why + ") and could not be set aside (" +
               std::strerror(moved.error) + "); it is kept and the progress is not saved");
    return false;
  }
  log::warning("The save file " + path + " does not load (" + why + "); it is kept as " + moved.target +
               " and a new save file is written");
  pruneSetAside(path, kKeptSetAside,
                [](const std::string& copy) { return SaveSystem::readSaveFile(copy).has_value(); });
  return true;
}

}  // namespace

bool SaveSystem::writeSaveFile(const std::string& path, const PlayerData& data, std::string* error) {
  std::string why;
  bool ok = writeFileAtomically(path, encodePlayerData(data), /*fsync=*/true, &why);
  if (error) *error = why;
  return ok;
}

std::optional<PlayerData> SaveSystem::readSaveFile(const std::string& path, std::string* error, bool* cannotOpen) {
  if (cannotOpen) *cannotOpen = false;
  std::string why;
  ReadProblem problem = ReadProblem::None;
  std::optional<std::string> text = pathExists(path) ? readFile(path, kMaxFileBytes, &why, &problem) : std::nullopt;
  if (!text && (problem == ReadProblem::Missing || !pathExists(path))) {
    if (error) *error = "no file";  // also a dangling symbolic link: the save is written through it
    return std::nullopt;
  }
  if (!text) {
    if (cannotOpen) *cannotOpen = problem == ReadProblem::CannotOpen;
    if (error)
      *error = problem == ReadProblem::CannotOpen
                   ? "unreadable: " + why
                   : "not a regular file, or larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  const std::vector<uint8_t> bytes(text->begin(), text->end());
  std::optional<PlayerData> data = decodePlayerData(bytes);
  if (!data && error) *error = "not a PlayerData save";
  return data;
}

bool SaveSystem::SavePlayer(const MainLevelManager& store) {
  return SavePlayer(store.world().services().dataDir, store);
}

bool SaveSystem::SavePlayer(const std::string& dataFolder, const MainLevelManager& store) {
  if (!usableFolder(dataFolder, "Cannot save")) return false;
  std::string path = savePath(dataFolder);
  const std::vector<uint8_t> bytes = encodePlayerData(store.toPlayerData());
  // Most saves (every menu start, a lap without a new best) hold exactly what is on disk already:
  // rewriting them would cost a file and a folder sync for nothing. A file that reads back byte for
  // byte as this save is a whole, loadable save, so it is left as it is.
  if (!unopenableThisRun().count(path)) {
    const std::optional<std::string> onDisk = readFile(path, kMaxFileBytes);
    if (onDisk && std::equal(onDisk->begin(), onDisk->end(), bytes.begin(), bytes.end(),
                             [](char a, uint8_t b) { return uint8_t(a) == b; }))
      return true;
  }
  if (!setAsideUnreadable(path)) return false;
  std::string why;
  if (writeFileAtomically(path, bytes, /*fsync=*/true, &why)) {
    if (!why.empty()) log::warning("Saved the progress to " + path + ", but " + why);
    return true;
  }
  log::error("Saving the progress to " + path + " failed (" + why + "); the previous save is kept");
  return false;
}

std::optional<PlayerData> SaveSystem::LoadPlayer(World& world) { return LoadPlayer(world.services().dataDir); }

std::optional<PlayerData> SaveSystem::LoadPlayer(const std::string& dataFolder) {
  if (!usableFolder(dataFolder, "Cannot load")) return std::nullopt;
  // No file is the normal first run, an unreadable one is treated the same: no error for the
  // player; the next save sets the unreadable file aside before it writes the new one.
  removeStaleTemporaries(dataFolder);
  std::string path = savePath(dataFolder), why;
  bool cannotOpen = false;
  std::optional<PlayerData> data = readSaveFile(path, &why, &cannotOpen);
  if (cannotOpen) noteUnopenable(path, why);
  else if (!data && why != "no file")
    log::warning("The save file " + path + " does not load (" + why + "); starting from the initial progress");
  return data;
}

}  // namespace cr
