#include "platform/core/ReadFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cr {
namespace {

void setError(std::string* error, std::string_view step, const std::string& path, int err) {
  if (error) *error = std::string(step) + " " + path + ": " + std::strerror(err);
}

}  // namespace

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string* error,
                                    ReadProblem* problem) {
  auto kind = [&](ReadProblem p) {
    if (problem) *problem = p;
  };
  kind(ReadProblem::None);
  // O_NONBLOCK so that a FIFO planted at the path cannot hang the caller; regular files ignore it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    kind(errno == ENOENT ? ReadProblem::Missing : ReadProblem::CannotOpen);
    setError(error, "open", path, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    kind(ReadProblem::CannotOpen);
    setError(error, "stat", path, errno);
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    kind(ReadProblem::NotRegular);
    if (error) *error = "not a regular file: " + path;
    ::close(fd);
    return std::nullopt;
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
    kind(ReadProblem::TooLarge);
    if (error) *error = "file larger than " + std::to_string(maxBytes) + " bytes: " + path;
    ::close(fd);
    return std::nullopt;
  }
  // One byte more than allowed is enough to tell "too large".
  const size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::string bytes;
  bytes.resize(size_t(st.st_size));
  size_t got = 0;
  // Read until end of file rather than trusting st_size: the file may grow or shrink meanwhile.
  // Past the expected size a small probe looks for more, so the usual file is filled only once
  // (no doubled, zero-filled buffer just to read the end of file).
  char probe[4096];
  for (;;) {
    const bool full = got == bytes.size();
    if (full && bytes.size() >= cap) break;
    const ssize_t n = full ? ::read(fd, probe, std::min(sizeof probe, cap - bytes.size()))
                           : ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      kind(ReadProblem::CannotOpen);
      setError(error, "read", path, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (full) bytes.append(probe, size_t(n));
    got += size_t(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    kind(ReadProblem::TooLarge);
    if (error) *error = "file larger than " + std::to_string(maxBytes) + " bytes: " + path;
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace cr
