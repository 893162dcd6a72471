#pragma once
// One game per data folder. A running game holds an advisory lock (flock) on the folder's lock
// file for as long as it runs; every save rewrites the whole store from memory, so a second game on
// the same folder would wipe the first one's progress at its next save. The kernel drops the lock
// when the process ends however it ends, so a crash never leaves the folder locked.
//
// The lock file is never removed (removing it would let two holders lock two different files).
#include <optional>
#include <string>

namespace cr {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "carpet-rally.lock";

  enum class Result { Locked, HeldElsewhere, Failed };

  // Takes the folder's lock, creating the lock file (0600) if needed. HeldElsewhere when another
  // holder (a running game, a tool writing) has it; Failed (reason in `error`) when the lock file
  // cannot be opened or locked, for example on a read-only folder.
  static Result acquire(const std::string& folder, std::optional<DataFolderLock>& lock, std::string* error = nullptr);

  // For the tools: takes the lock of a folder only if the folder has a lock file (a game ran
  // there), so a tool writing to any other folder leaves no lock file behind. True when the tool
  // may write: no lock file, or the lock taken into `lock`; false when a game holds it.
  static bool acquireIfUsed(const std::string& folder, std::optional<DataFolderLock>& lock);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}
  int _fd = -1;
};

// The folder a file lies in ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace cr
