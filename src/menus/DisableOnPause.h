#pragma once
// Hides its object for good as soon as the game is slowed below 0.9 of normal speed or stopped
// (a panel opened, the finish reached): a hint that belongs to the first moments of a run.
#include "platform/core/Component.h"

namespace cr {

class DisableOnPause : public Component {
 public:
  void update() override;
};

}  // namespace cr
