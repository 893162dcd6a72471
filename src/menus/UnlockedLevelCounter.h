#pragma once
// The main menu's count of unlocked levels over all five difficulties, on the scene object
// "UnlockedLevelCounter". Counted once, on creation: the difficulty cards open by it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/RefArray.h"

namespace cr {

class MainLevelManager;

class UnlockedLevelCounter : public Component {
 public:
  void awake() override;
  // Entries of one level array equal to exactly 1 (0 for an absent array).
  static int32_t countUnlocked(const RefArray<int32_t>& levels);

  // Entries equal to exactly 1 in the five level arrays together (all 43 entries of each, so
  // entry 0 of every open difficulty and the entry completing level 42 sets count too).
  int32_t LevelsCompleted = 0;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
