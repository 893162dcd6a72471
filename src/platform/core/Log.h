#pragma once
// One line per diagnostic. Lines go to stderr and to the log file in the data folder; tests
// install a capture to assert on them. Texts that players or support grep for are kept exactly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class LogLevel { Info, Warning, Error };

namespace log {
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Mirror every line into this file (appended). Empty path closes it.
void setFile(const std::string& path);
// Silence stderr (benchmarks, fuzzing); the file and captures still get every line.
void setQuiet(bool quiet);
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
