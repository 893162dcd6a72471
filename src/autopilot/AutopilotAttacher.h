#pragma once
// `--autopilot`: gives the player's car an Autopilot in every scene that has one and a racing
// line, including scenes loaded later (the next level, a restart).
#include "platform/core/World.h"

namespace cr {

class AutopilotAttacher final : public WorldSystem {
 public:
  void beforeStarts(World& w) override;
};

}  // namespace cr
