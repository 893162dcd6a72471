#pragma once
// One line per diagnostic. Lines go to the terminal (stderr) and to the log file in the data
// folder; tests install a capture to assert on them. Texts that players or support grep for are
// kept exactly.
//
// The file gets every line; the terminal only warnings and errors unless verbose (--verbose), so
// a player does not take the game's chatter for faults. A line written again and again is written
// once to the file and the terminal, followed by one "... repeated N more times" line when a
// different line comes (or the log is closed); captures still get every line.
//
// The log file is opened only when it is a regular file (a FIFO or device at its path would block
// or swallow the game's writes): otherwise lines go to the terminal only and one warning says why.
// A file past kMaxFileBytes is rotated: NAME -> NAME.1 -> NAME.2 (the oldest dropped).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class LogLevel { Info, Warning, Error };

namespace log {
inline constexpr std::size_t kMaxFileBytes = 1u << 20;
inline constexpr int kKeptOldFiles = 2;

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Mirror every line into this file (appended). Empty path closes it. False when the path is not a
// regular file or cannot be opened (one warning says why); lines then go to the terminal only.
bool setFile(const std::string& path);
// Silence the terminal (benchmarks, fuzzing); the file and captures still get every line.
void setQuiet(bool quiet);
// Info lines on the terminal too (--verbose); off by default.
void setVerbose(bool verbose);
}  // namespace log

// Collects every line written while it lives; nests (the innermost and all outer captures get lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return _lines; }
  // The lines written at error level, in order.
  std::vector<std::string> errors() const;
  bool contains(std::string_view text) const;  // some line contains text
  int count(std::string_view text) const;      // lines containing text
  void clear() {
    _lines.clear();
    _levels.clear();
  }

 private:
  friend void log::write(LogLevel, std::string_view);
  std::vector<std::string> _lines;
  std::vector<LogLevel> _levels;  // one per line
  bool _quietBefore = false;
};

}  // namespace cr
