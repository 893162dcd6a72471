#pragma once
// Whole-file reads and crash-safe whole-file writes, and the folders the game keeps its files in.
// Files are read and written completely within one call; nothing keeps a file open.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ReadFile.h"  // readFile: core reads content files with it too

namespace cr {

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the old
// content or the new one, never a mix: the bytes go to a fresh temporary file in the same folder
// (named path + ".tmp-XXXXXX", mode 0600), which is flushed, fsynced, renamed over `path`, and the
// folder is fsynced so the rename itself survives a power cut. With doFsync false both fsyncs are
// skipped (still atomic against a crash of the process, not of the machine). On failure the
// temporary file is removed, `error` (when given) says which step failed and why, and false is
// returned; the old file may already be replaced only when the final folder fsync failed.
// A symbolic link at `path` is written through: its target gets the bytes and the link stays. Something
// other than a regular file at the end (a device such as /dev/full, a FIFO, a folder) is refused
// and left as it is.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         bool doFsync = true);

// True when something (file, folder, even a dangling symlink) exists at path.
bool pathExists(const std::string& path);

// mkdir -p: creates every missing folder of `path` with mode 0700 (only the user reads game data).
// True when the folder exists afterwards.
bool makeFolders(const std::string& path, std::string* error = nullptr);

// The app's private folders:
//   data   = $XDG_DATA_HOME/carpet-rally, else ~/.local/share/carpet-rally (save file, log)
//   config = $XDG_CONFIG_HOME/carpet-rally, else ~/.config/carpet-rally (preference store)
// Relative or empty XDG values are ignored, as the XDG base-directory rules ask. With a data-dir
// override DIR (tests, portable runs) both folders are DIR itself, so one folder holds every file of
// that run and can be wiped as a whole. resolve() creates the folders (0700); a folder it cannot
// create is reported with one log line and the path is still returned (later writes then fail
// and log on their own).
struct DataFolders {
  std::string data;
  std::string config;
  static DataFolders resolve(const char* dataDirOverride /* nullable */);
};

}  // namespace cr
