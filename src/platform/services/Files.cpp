#include "platform/services/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace cr {
namespace {

void setError(std::string* error, std::string_view step, const std::string& path, int err) {
  if (error) *error = std::string(step) + " " + path + ": " + std::strerror(err);
}

std::string parentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write may take only part of the data, so the view shrinks by what was taken until it is empty.
// An interrupting signal is not a failure. On false, errno still holds the cause for the caller.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool fsyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // close may overwrite errno, which writeFileAtomically reports after a false return.
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

// An XDG base folder if set to an absolute path, else HOME + fallback.
std::string baseFolder(const char* xdgVariable, const char* homeRelative) {
  const char* xdg = std::getenv(xdgVariable);
  if (xdg && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else {
    // No usable HOME (stripped environments): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
      home = found->pw_dir;
    } else {
      log::warning("no home folder found; keeping game files under the current folder");
      home = ".";
    }
  }
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/" + homeRelative;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* error, bool doFsync);

// Where a write of `path` lands: path itself when nothing or a regular file is there; for a
// symbolic link, the file it leads to (followed up to 40 links; a relative target is read from the
// link's folder), so the link stays and its target gets the bytes. Anything else at the end (a
// device, a FIFO, a folder, a socket) is refused: the rename would replace it with a plain file.
std::optional<std::string> writeTarget(const std::string& path, std::string* error) {
  std::string p = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return p;
      setError(error, "stat", p, errno);
      return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return p;
    if (!S_ISLNK(st.st_mode)) {
      if (error) *error = "not a regular file, left as it is: " + p;
      return std::nullopt;
    }
    std::string target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) {
      setError(error, "read link", p, errno);
      return std::nullopt;
    }
    target.resize(std::size_t(n));
    p = target.empty() || target[0] == '/' ? target : parentFolder(p) + "/" + target;
  }
  setError(error, "follow links of", path, ELOOP);
  return std::nullopt;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error, bool doFsync) {
  if (path.empty() || path.back() == '/') {
    if (error) *error = "not a file path: \"" + path + "\"";
    return false;
  }
  const std::optional<std::string> target = writeTarget(path, error);
  if (!target) return false;
  return replaceFile(*target, bytes, error, doFsync);
}

namespace {
bool replaceFile(const std::string& path, std::string_view bytes, std::string* error, bool doFsync) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    setError(error, "create temporary file for", path, errno);
    return false;
  }
  auto fail = [&](std::string_view step, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    setError(error, step, temp, err);
    return false;
  };
  if (!writeAll(fd, bytes)) return fail("write", errno, true);
  if (doFsync && ::fsync(fd) != 0) return fail("fsync", errno, true);
  if (::close(fd) != 0) return fail("close", errno, false);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    setError(error, "rename temporary file onto", path, err);
    return false;
  }
  if (doFsync && !fsyncFolder(parentFolder(path))) {
    // The new content is in place but its rename may not survive a power cut: say so, so the
    // caller writes again later rather than believing it is durable.
    setError(error, "fsync folder of", path, errno);
    return false;
  }
  return true;
}
}  // namespace

// lstat does not follow links, so a dangling symlink counts as existing.
bool pathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "empty folder path";
    return false;
  }
  // Walk the path one component at a time; existing folders are left as they are.
  size_t pos = 0;
  // "/a/b" tries "/a", then the full path once find returns npos, which also ends the loop.
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    const std::string part = path.substr(0, pos);
    if (part.empty() || part == "/") continue;
    // EEXIST also comes back when a plain file has the name. For the last part the folder check
    // below catches that; for an earlier part the next mkdir fails.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      setError(error, "create folder", part, errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    setError(error, "create folder", path, errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (error) *error = "not a folder: " + path;
    return false;
  }
  return true;
}

DataFolders DataFolders::resolve(const char* dataDirOverride) {
  DataFolders folders;
  if (dataDirOverride && dataDirOverride[0]) {
    std::string dir = dataDirOverride;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    folders.data = dir;
    folders.config = dir;
  } else {
    folders.data = baseFolder("XDG_DATA_HOME", ".local/share") + "/carpet-rally";
    folders.config = baseFolder("XDG_CONFIG_HOME", ".config") + "/carpet-rally";
  }
  for (const std::string* folder : {&folders.data, &folders.config}) {
    std::string error;
    // A failure is only logged, so the caller gets both paths even when a folder could not be
    // created.
    if (!makeFolders(*folder, &error)) log::error("cannot create game folder: " + error);
    // With an override both names are the same folder, so one pass is enough.
    if (folders.data == folders.config) break;
  }
  return folders;
}

}  // namespace cr
