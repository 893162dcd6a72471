#pragma once
// Token buckets keyed by a text (a client address, a player id): `perSecond` requests a second on
// average, up to `burst` at once. Past that a request is answered 429. The table is bounded: when
// it holds `maxKeys` keys, buckets that have filled up again are dropped, and failing that the
// request is refused (a flood of fresh addresses cannot grow memory without bound).
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cr::server {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst, std::size_t maxKeys = 100000);
  // True when the request may go ahead (and takes `cost` from its bucket).
  bool allow(const std::string& key, double cost = 1.0);
  bool allowAt(const std::string& key, std::chrono::steady_clock::time_point now, double cost = 1.0);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  double _rate, _burst;
  std::size_t _maxKeys;
  std::mutex _m;
  std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace cr::server
