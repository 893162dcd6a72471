#pragma once
// Taps bound in code rather than to a button (a key that pauses): the component that acts on one
// posts it, so a recorder running in the world can keep it beside the button presses and a replay
// can repeat it. A world without a listener ignores them.
#include <string_view>

#include "platform/core/World.h"

namespace cr {

class GameTapListener : public WorldSystem {
 public:
  virtual void gameTap(World& w, std::string_view what) = 0;
};

inline void postGameTap(World& w, std::string_view what) {
  if (auto* l = w.system<GameTapListener>()) l->gameTap(w, what);
}

}  // namespace cr
