#pragma once
// Freezes the game at the end: before its first frame (the first frame its object is active) it
// hides the engine-sound object and sets the game time scale to 0.
#include "platform/core/Component.h"

namespace cr {

class EndOfGame : public Component {
 public:
  void start() override;

  // The car's engine-sound object, set in the scene; hiding it silences the engine.
  GameObject* _engine = nullptr;
};

}  // namespace cr
