#pragma once
// Timed rotations with named easings, advanced each frame on scaled game time (or real time when
// asked). A tween ends when its object is destroyed; starting a new rotation on an object replaces
// the one running there.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cr {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutQuint, OutBack, OutElastic, OutBounce };
// "easeOutQuint", "easeOutElastic", "linear", ...; Linear for unknown names.
Ease easeByName(std::string_view name);
float applyEase(Ease e, float t);  // t in [0, 1]

using TweenId = uint64_t;

class Tweens final : public WorldSystem {
 public:
  // Turns obj's local Euler angles from their current values to `to` (degrees; values past 360
  // spin further) over `seconds`.
  TweenId rotateLocal(GameObject& obj, Vec3 to, float seconds, Ease ease, std::function<void()> onComplete = {},
                      bool realTime = false);
  void cancel(TweenId id);
  void cancelAll(GameObject& obj);
  bool running(TweenId id) const;
  void afterUpdate(World& world) override;
  void objectDeactivated(GameObject&) override {}

 private:
  struct Entry {
    TweenId id;
    GameObject* obj;
    Vec3 from, to;
    float seconds, elapsed = 0;
    Ease ease;
    bool realTime;
    std::function<void()> onComplete;
    bool dead = false;
  };
  std::vector<Entry> _tweens;
  TweenId _next = 1;
};

// The world's tween system (nullptr and one log line when the world has none).
Tweens* tweensOf(World& world);

}  // namespace cr
