#pragma once
// The ad service as the game reaches it: whether an ad of a unit can be shown now, and showing it.
// Callbacks arrive on the main thread, from the world's frame (never from inside show()).
// Until an ad network is wired in, the game runs on NoAdService: no ad is ever available, so
// everything an ad would pay for stays locked (it is never granted for free).
#include <functional>
#include <string>

namespace cr {

// How a shown ad ended: watched to the end, skipped, or an outcome the service cannot tell.
enum class AdCompletion { Completed, Skipped, Unknown };

class AdService {
 public:
  virtual ~AdService() = default;
  // Whether an ad of the unit is loaded and can be shown now.
  virtual bool ready(const std::string& adUnit) = 0;
  // Shows an ad of the unit. True when the show began; `done` then gets how it ended, once.
  // False when no ad of the unit can be shown now; `done` is never called then.
  virtual bool show(const std::string& adUnit, std::function<void(AdCompletion)> done) = 0;
  // Delivers pending callbacks; the game calls it once per frame.
  virtual void poll() {}
};

// The stand-in without an ad network: nothing is ever ready, every show is refused.
class NoAdService final : public AdService {
 public:
  bool ready(const std::string&) override { return false; }
  bool show(const std::string&, std::function<void(AdCompletion)>) override { return false; }
};

}  // namespace cr
