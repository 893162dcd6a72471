#pragma once
// `--autopilot`: gives the player's car an Autopilot in every scene that has one and a racing
// line, including scenes loaded later (the next level, a restart), driving in the style
// `--autopilot-style` picks (Autopilot::useStyle).
#include "platform/core/World.h"

namespace cr {

class AutopilotAttacher final : public WorldSystem {
 public:
  explicit AutopilotAttacher(int style = 0) : _style(style) {}
  void beforeStarts(World& w) override;

 private:
  int _style;
};

}  // namespace cr
