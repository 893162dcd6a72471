/*
 * Sends each diagnostic line to the live captures, to stderr unless quiet, and to a log file if
 * one is open. One mutex guards the capture list, file handle and quiet flag they share. Captures
 * add themselves on construction and leave on destruction, forcing quiet in between.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace cr {
namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
FILE* g_file = nullptr;
bool g_quiet = false;
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view line) {
  std::lock_guard lock(g_mutex);
  for (LogCapture* c : g_captures) {
    // Text and level are pushed together, so equal indexes match, as errors() needs. The stored
    // text has no level prefix.
    c->_lines.emplace_back(line);
    c->_levels.push_back(level);
  }
  // A string_view need not end in a null, so the length is passed explicitly.
  if (!g_quiet) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
  if (g_file) {
    std::fprintf(g_file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    // Flushed per line, so the text has left the program's buffer even if it then crashes.
    std::fflush(g_file);
  }
}
void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }
void setFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  if (g_file) std::fclose(g_file);
  // If opening fails the handle is null and file output is simply off.
  g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}
void setQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}
}  // namespace log

// Captured runs stay quiet on stderr so test output shows only failures.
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
