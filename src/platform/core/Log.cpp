#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cr {
namespace {

std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
bool g_quiet = false;
bool g_verbose = false;

// The log file: a regular file opened for appending, its size so far (for rotation).
int g_fd = -1;
std::string g_path;
std::size_t g_fileBytes = 0;

// The last line sent to the sinks and how often it came again since.
bool g_haveLast = false;
LogLevel g_lastLevel = LogLevel::Info;
std::string g_last;
long g_repeats = 0;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses log lines, never the game
    done += std::size_t(n);
  }
}

void toTerminal(LogLevel level, const std::string& text) {
  if (g_quiet || (level == LogLevel::Info && !g_verbose)) return;
  std::fprintf(stderr, "%s\n", text.c_str());
}

// Opens path for appending only if it is (or becomes) a regular file. O_NONBLOCK keeps a FIFO
// without a reader from stopping the game in open(); the fstat then turns it down.
int openRegular(const std::string& path, std::size_t& size, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    // A FIFO without a reader refuses a non-blocking open (ENXIO): name what is really there.
    why = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? "not a regular file" : std::strerror(err);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return -1;
  }
  size = std::size_t(st.st_size);
  return fd;
}

void closeFile() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_fileBytes = 0;
}

// NAME -> NAME.1 -> NAME.2; the oldest falls off. A rename that fails leaves the files as they are
// and the log carries on in the file it has.
void rotate() {
  for (int i = log::kKeptOldFiles; i >= 1; --i) {
    const std::string from = i == 1 ? g_path : g_path + "." + std::to_string(i - 1);
    ::rename(from.c_str(), (g_path + "." + std::to_string(i)).c_str());
  }
  closeFile();
  std::string why;
  g_fd = openRegular(g_path, g_fileBytes, why);
  if (g_fd < 0)
    std::fprintf(stderr, "warning: log file %s: %s; logging to the terminal only\n", g_path.c_str(), why.c_str());
}

void toFile(const std::string& text) {
  if (g_fd < 0) return;
  const std::string bytes = text + "\n";
  if (g_fileBytes > 0 && g_fileBytes + bytes.size() > log::kMaxFileBytes) rotate();
  if (g_fd < 0) return;
  writeAll(g_fd, bytes);
  g_fileBytes += bytes.size();
}

void emit(LogLevel level, const std::string& text) {
  toTerminal(level, text);
  toFile(text);
}

void flushRepeats() {
  if (g_repeats > 0)
    emit(g_lastLevel, std::string(prefix(g_lastLevel)) + "... repeated " + std::to_string(g_repeats) + " more times");
  g_repeats = 0;
}

// Lines still counted as repeats when the program ends are written out.
struct FlushAtExit {
  ~FlushAtExit() {
    std::lock_guard lock(g_mutex);
    flushRepeats();
    closeFile();
  }
} g_flushAtExit;

}  // namespace

namespace log {
void write(LogLevel level, std::string_view line) {
  std::lock_guard lock(g_mutex);
  for (LogCapture* c : g_captures) {
    c->_lines.emplace_back(line);
    c->_levels.push_back(level);
  }
  if (g_haveLast && level == g_lastLevel && line == g_last) {
    ++g_repeats;
    return;
  }
  flushRepeats();
  g_haveLast = true;
  g_lastLevel = level;
  g_last.assign(line);
  emit(level, std::string(prefix(level)).append(line));
}
void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

bool setFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  flushRepeats();
  g_haveLast = false;
  closeFile();
  g_path = path;
  if (path.empty()) return true;
  std::string why;
  g_fd = openRegular(path, g_fileBytes, why);
  if (g_fd >= 0) return true;
  // Said once, whatever the verbosity: the player otherwise looks for a file that never fills.
  if (!g_quiet)
    std::fprintf(stderr, "warning: log file %s: %s; logging to the terminal only\n", path.c_str(), why.c_str());
  return false;
}
void setQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}
void setVerbose(bool verbose) {
  std::lock_guard lock(g_mutex);
  g_verbose = verbose;
}
}  // namespace log

// Captured runs stay quiet on the terminal so test output shows only failures.
LogCapture::LogCapture() {
  std::lock_guard lock(g_mutex);
  // Nested captures unwind in reverse: the inner one saves true and restores true, and the outer
  // one brings back the original setting.
  _quietBefore = g_quiet;
  g_quiet = true;
  g_captures.push_back(this);
}
LogCapture::~LogCapture() {
  std::lock_guard lock(g_mutex);
  g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
  g_quiet = _quietBefore;
}
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < _lines.size(); ++i)
    if (_levels[i] == LogLevel::Error) out.push_back(_lines[i]);
  return out;
}
int LogCapture::count(std::string_view text) const {
  return int(std::count_if(_lines.begin(), _lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}
}  // namespace cr
