#pragma once
// The locked overlay of a difficulty card: how many more levels open it, read before the first
// frame from the menu's unlocked-level count.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class LevelItemDisplay;
class Text;

class LockedOverlayDisplay : public Component {
 public:
  void awake() override;
  void start() override;

  LevelItemDisplay* _levelItemDisplay = nullptr;  // on this object or its nearest parent

 private:
  int32_t _levelsCompleted = 0;
  Text* _levelsToUnlock = nullptr;  // the first label on this object or below
  int32_t _levelsLeftToUnlock = 0;
};

}  // namespace cr
