/*
 * Refills a key's bucket from the time passed since its last request, so no timer is needed; one
 * mutex covers the table.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace cr::server {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxKeys)
    : _rate(perSecond), _burst(burst), _maxKeys(maxKeys) {}

bool RateLimiter::allow(const std::string& key, double cost) {
  return allowAt(key, std::chrono::steady_clock::now(), cost);
}

bool RateLimiter::allowAt(const std::string& key, std::chrono::steady_clock::time_point now, double cost) {
  std::lock_guard lock(_m);
  auto it = _buckets.find(key);
  if (it == _buckets.end()) {
    if (_buckets.size() >= _maxKeys) {
      // A bucket that would be full by now acts just like a new one, so dropping it changes no
      // decision.
      std::erase_if(_buckets, [&](const auto& kv) {
        double t = kv.second.tokens + std::chrono::duration<double>(now - kv.second.last).count() * _rate;
        return t >= _burst;
      });
      if (_buckets.size() >= _maxKeys) return false;
    }
    it = _buckets.emplace(key, Bucket{_burst, now}).first;
  }
  Bucket& b = it->second;
  // At 5 a second, 3 tokens and 0.4 s make 5.
  b.tokens = std::min(_burst, b.tokens + std::chrono::duration<double>(now - b.last).count() * _rate);
  b.last = now;
  if (b.tokens < cost) return false;
  b.tokens -= cost;
  return true;
}

}  // namespace cr::server
