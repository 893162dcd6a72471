#pragma once
// A card's label of unlocked levels of its difficulty: the count and "/42", set before the first
// frame. An open difficulty always shows at least "1/42"; the entry completing level 42 sets is
// not shown as a 43rd level.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class LevelItemDisplay;
class MainLevelManager;
class Text;

class LevelCounterDisplay : public Component {
 public:
  void awake() override;
  void start() override;

  LevelItemDisplay* _levelItemDisplay = nullptr;  // the card whose difficulty is counted (scene)
  MainLevelManager* _mainLevelManager = nullptr;

 private:
  Text* _levelCounterText = nullptr;  // its own label
  int32_t _levelsUnlock = 0;
};

}  // namespace cr
