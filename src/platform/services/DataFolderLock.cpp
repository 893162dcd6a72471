/*
 * Takes an exclusive flock on a file inside a folder and hands it back as an object that holds the
 * lock for as long as it lives. Both acquire functions open the file, pass the descriptor to
 * lockFd, then either move it into the object or close it.
 */
#include "platform/services/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cr {
namespace {

DataFolderLock::Result lockFd(int fd, std::string* error) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return DataFolderLock::Result::HeldElsewhere;
    if (error) *error = std::string("lock: ") + std::strerror(errno);
    return DataFolderLock::Result::Failed;
  }
  return DataFolderLock::Result::Locked;
}

}  // namespace

// "a/b.txt" gives "a", and "/b.txt" gives "/" rather than an empty string.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::optional<DataFolderLock>& lock,
                                               std::string* error) {
  // Any lock the caller already holds goes first: flock treats a second open of the same file as
  // another holder, even within one process, so taking the same folder again would report
  // HeldElsewhere.
  lock.reset();
  const std::string path = folder + "/" + kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    if (error) *error = "open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  const Result r = lockFd(fd, error);
  if (r == Result::Locked) lock.emplace(DataFolderLock(fd));
  else ::close(fd);
  return r;
}

bool DataFolderLock::acquireIfUsed(const std::string& folder, std::optional<DataFolderLock>& lock) {
  lock.reset();
  const std::string path = folder + "/" + kFileName;
  // Without O_CREAT the open fails on a folder that has no lock file instead of making one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;  // no game ever ran here (or nothing we could lock): nothing to respect
  const Result r = lockFd(fd, nullptr);
  if (r == Result::Locked) {
    lock.emplace(DataFolderLock(fd));
    return true;
  }
  ::close(fd);
  return r != Result::HeldElsewhere;
}

// The source is left at -1, which its destructor skips, so a descriptor is not closed twice.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}
DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace cr
