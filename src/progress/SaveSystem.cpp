#include "progress/SaveSystem.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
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

}  // namespace

bool SaveSystem::writeSaveFile(const std::string& path, const PlayerData& data, std::string* error) {
  std::string why;
  bool ok = writeFileAtomically(path, encodePlayerData(data), /*fsync=*/true, &why);
  if (error) *error = why;
  return ok;
}

std::optional<PlayerData> SaveSystem::readSaveFile(const std::string& path, std::string* error) {
  if (!pathExists(path)) {
    if (error) *error = "no file";
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = readWholeFile(path, kMaxFileBytes);
  if (!bytes) {
    if (error) *error = "unreadable, not a regular file, or larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::optional<PlayerData> data = decodePlayerData(*bytes);
  if (!data && error) *error = "not a PlayerData save";
  return data;
}

bool SaveSystem::SavePlayer(const MainLevelManager& store) {
  return SavePlayer(store.world().services().dataDir, store);
}

bool SaveSystem::SavePlayer(const std::string& dataFolder, const MainLevelManager& store) {
  if (!usableFolder(dataFolder, "Cannot save")) return false;
  std::string path = savePath(dataFolder);
  std::string why;
  if (writeSaveFile(path, store.toPlayerData(), &why)) {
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
  // player, and the next save overwrites it.
  removeStaleTemporaries(dataFolder);
  std::string path = savePath(dataFolder), why;
  std::optional<PlayerData> data = readSaveFile(path, &why);
  if (!data && why != "no file") log::warning("The save file " + path + " does not load (" + why + "); starting from the initial progress");
  return data;
}

}  // namespace cr
