#include "progress/SaveSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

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

// Set-aside copies of unreadable save files: the save file's name + ".bad-" + the UTC date and
// time (YYYYMMDD-HHMMSS), with "-N" added when that name is taken. At most kKeptSetAside stay.
constexpr std::size_t kKeptSetAside = 3;
constexpr std::size_t kStampLength = 15;

std::string setAsidePrefix() { return std::string(SaveSystem::kFileName).substr(1) + ".bad-"; }

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Order of a set-aside name: its stamp, then its "-N" (none first). Names not of that form have
// no order and are left alone.
struct SetAside {
  std::string stamp;
  long suffix = 0;
  std::filesystem::path path;
};

std::optional<SetAside> parseSetAside(const std::filesystem::path& p) {
  const std::string name = p.filename().string(), prefix = setAsidePrefix();
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + kStampLength) return std::nullopt;
  SetAside s{name.substr(prefix.size(), kStampLength), 0, p};
  const std::string rest = name.substr(prefix.size() + kStampLength);
  if (rest.empty()) return s;
  if (rest.size() < 2 || rest.size() > 5 || rest[0] != '-' ||
      !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  s.suffix = std::stol(rest.substr(1));
  return s;
}

// Keeps the newest kKeptSetAside set-aside files of the folder and removes the older ones.
void pruneSetAside(const std::string& dataFolder) {
  namespace fs = std::filesystem;
  std::vector<SetAside> found;
  std::error_code ec;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec))
    if (std::optional<SetAside> s = parseSetAside(it->path())) found.push_back(std::move(*s));
  if (found.size() <= kKeptSetAside) return;
  std::sort(found.begin(), found.end(), [](const SetAside& a, const SetAside& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.suffix > b.suffix;  // newest first
  });
  for (std::size_t i = kKeptSetAside; i < found.size(); ++i) fs::remove(found[i].path, ec);
}

// A save file that exists but does not load is a player's progress we could not read, not one
// to overwrite: before a save replaces it, it is renamed aside (one log line). True when the
// path is free for the save: no file, a file that loads, or one moved aside. False (with a log
// line) when it could not be moved; the save must then not be written.
bool setAsideUnreadable(const std::string& dataFolder, const std::string& path) {
  std::string why;
  if (SaveSystem::readSaveFile(path, &why) || why == "no file") return true;
  const std::string base = dataFolder + "/" + setAsidePrefix() + utcStamp();
  std::string target = base;
  for (int n = 1; pathExists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  const int err = pathExists(target) ? EEXIST : std::rename(path.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (err) {
    log::error("The save file " + path + " does not load (" + why + ") and could not be set aside (" +
               std::strerror(err) + "); it is kept and the progress is not saved");
    return false;
  }
  log::warning("The save file " + path + " does not load (" + why + "); it is kept as " + target +
               " and a new save file is written");
  pruneSetAside(dataFolder);
  return true;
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
  if (!setAsideUnreadable(dataFolder, path)) return false;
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
  // player; the next save sets the unreadable file aside before it writes the new one.
  removeStaleTemporaries(dataFolder);
  std::string path = savePath(dataFolder), why;
  std::optional<PlayerData> data = readSaveFile(path, &why);
  if (!data && why != "no file") log::warning("The save file " + path + " does not load (" + why + "); starting from the initial progress");
  return data;
}

}  // namespace cr
