#pragma once
// Test double of the ad service: shows succeed while `available`; a shown ad ends when the test
// calls endAd(), with `outcome`.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Ads.h"

namespace cr::testutil {

struct ScriptedAdService final : AdService {
  bool available = true;
  AdCompletion outcome = AdCompletion::Completed;
  std::vector<std::string> shown;  // units, in show order

  bool ready(const std::string&) override { return available; }
  bool show(const std::string& unit, std::function<void(AdCompletion)> done) override {
    if (!available) return false;
    shown.push_back(unit);
    _pending = std::move(done);
    return true;
  }
  void poll() override { endAd(); }
  void endAd() {
    if (!_pending) return;
    auto done = std::move(_pending);
    _pending = nullptr;
    done(outcome);
  }

 private:
  std::function<void(AdCompletion)> _pending;
};

}  // namespace cr::testutil
