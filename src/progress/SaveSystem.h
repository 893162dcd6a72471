#pragma once
// The save file: "/playerSave.vardoData" in the app's private data folder, one MS-NRBF stream
// holding the PlayerData record (SaveCodec writes and reads the bytes). A save rewrites the
// whole file; there is no partial update.
//
// A save never destroys the progress already on disk: the new bytes go to a temporary file in
// the same folder, which is fsynced and renamed over the save file, and the folder is fsynced.
// A crash, a kill or a full disk at any moment leaves either the previous save or the new one.
// A failed save keeps the old file and writes one log line. A save file that exists but does not
// load is never overwritten: the next save first renames it to "playerSave.vardoData.bad-" + the
// UTC date and time (one log line), and only the newest three such files are kept, besides any
// that still load. A save file that exists but cannot be opened (permissions, an I/O error) is not
// damaged: one log line says so and nothing is saved over it for the rest of the run.
#include <cstddef>
#include <optional>
#include <string>

#include "progress/PlayerData.h"

namespace cr {

class MainLevelManager;
class World;

class SaveSystem {
 public:
  // Joined to the data folder as a string: the name carries its own leading slash.
  static constexpr const char* kFileName = "/playerSave.vardoData";
  // A save of the store's own sizes is about 3 KB; anything past this is not a save of ours and
  // is refused unread rather than pulled into memory.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  static std::string savePath(const std::string& dataFolder) { return dataFolder + kFileName; }

  // Builds the record from the store (arrays shared) and writes the whole file into the data
  // folder of the store's world. False (with one log line) when the file could not be written;
  // the previous file is then kept.
  static bool SavePlayer(const MainLevelManager& mainLevelManager);
  static bool SavePlayer(const std::string& dataFolder, const MainLevelManager& mainLevelManager);
  // The record in the save file, or none: no file, an unreadable file, a file that is not a
  // well-formed stream or whose root record is not PlayerData.
  static std::optional<PlayerData> LoadPlayer(World& world);
  static std::optional<PlayerData> LoadPlayer(const std::string& dataFolder);

  // The same, on a file named by its full path (the save tool works on any file).
  static bool writeSaveFile(const std::string& path, const PlayerData& data, std::string* error = nullptr);
  // none with the reason in `error`: "no file", "unreadable: ...", "not a regular file, ..." or
  // "not a PlayerData save"; `cannotOpen` is set for a file that exists but could not be opened or
  // read (as opposed to one read and found not to be a save).
  static std::optional<PlayerData> readSaveFile(const std::string& path, std::string* error = nullptr,
                                                bool* cannotOpen = nullptr);
};

}  // namespace cr
