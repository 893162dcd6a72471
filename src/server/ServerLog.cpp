/*
 * Writes one stamped line to stderr under a mutex shared by all callers, so lines of different
 * threads do not mix. The time is read before the lock is taken.
 */
#include "server/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cr::server {

void logLine(std::string_view line) {
  static std::mutex m;
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::lock_guard lock(m);
  std::fprintf(stderr, "%s %.*s\n", stamp, int(line.size()), line.data());
}

}  // namespace cr::server
