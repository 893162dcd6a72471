/*
 * Keeps one replay file per level, under the data folder for player ghosts and the content folder
 * for medal ghosts. Writing encodes first, then creates the folder and replaces the file; reading
 * yields nothing for a missing or undecodable file, and only the latter is logged.
 */
#include "replay/GhostFiles.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace cr {

std::string GhostFiles::playerGhostPath(const std::string& dataDir, const std::string& level) {
  return dataDir + "/ghosts/" + level + ".replay";
}

std::string GhostFiles::medalGhostPath(const std::string& contentDir, const std::string& level) {
  return contentDir + "/ghosts/" + level + ".replay";
}

bool GhostFiles::write(const std::string& path, const Replay& replay) {
  std::string bytes = encodeReplay(replay);
  std::string error;
  // The part before the last slash is the folder to create: "d/ghosts/7.replay" gives "d/ghosts",
  // and a bare file name skips that step.
  const std::size_t slash = path.rfind('/');
  if (bytes.empty()) error = "the replay could not be compressed";
  else if (slash != std::string::npos && !makeFolders(path.substr(0, slash), &error)) {
  } else if (writeFileAtomically(path, bytes, &error)) {
    return true;
  }
  log::error("Replay " + path + " was not written: " + error);
  return false;
}

std::optional<Replay> GhostFiles::read(const std::string& path, bool setAside) {
  if (!pathExists(path)) return std::nullopt;
  std::string error;
  auto bytes = readFile(path, kMaxReplayFileBytes, &error);
  Replay r;
  if (bytes) {
    auto span = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (decodeReplay(span, r, error) == ReplayReadStatus::Ok) return r;
  }
  if (setAside) {
    // One set-aside copy is kept per path; the older one is removed first because rename does not
    // replace an existing file on every platform.
    const std::string aside = path + ".bad";
    std::remove(aside.c_str());
    const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
    log::warning("Replay " + path + " is damaged (" + error + ")" +
                 (moved ? "; set aside as " + aside : "; left in place"));
  } else {
    log::warning("Replay " + path + " is damaged (" + error + ")");
  }
  return std::nullopt;
}

}  // namespace cr
