#pragma once
// Developer tool (bound to a button, called by nothing in the code): replaces every level array
// and bonus-coin array of the store with new ones filled with the authored values, turns ads off,
// saves and reopens the main menu. With zeroOrOne = 0 and extraCoin0or1 = false it locks every
// level again. Items, coins, skips and records stay as they are.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/RefArray.h"

namespace cr {

class MainLevelManager;

class UnlockallLV : public Component {
 public:
  int zeroOrOne = 1;           // scene value: written into every level entry
  bool extraCoin0or1 = false;  // scene value: written into every bonus-coin flag

  void awake() override;
  void UnlockAllLevel();

 private:
  void findStore();
  MainLevelManager* _mainLevelManager = nullptr;  // found at creation under "MainLevelManager"
  RefArray<int32_t> easyLevels, mediumLevels, hardLevels, veryHardLevels, ultraHardLevels;  // built by the tool
};

}  // namespace cr
