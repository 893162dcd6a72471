#pragma once
// The settings panel's "Ghost" choice: Off, My best (the player's best run of the level, the
// default) or Medal (the shipped autopilot run), kept in the preference "GhostMode" (0, 1, 2) and
// read by the ghost when a level starts.
#include "platform/core/Component.h"

namespace cr {

class Dropdown;

class GhostModeSetting : public Component {
 public:
  static constexpr int kOff = 0, kMyBest = 1, kMedal = 2;
  Dropdown* _dropdown = nullptr;  // scene value

  // Shows the stored choice.
  void start() override;
  void ChangeGhostMode(int value);
};

}  // namespace cr
