#pragma once
// The prize wheel's notice: each time it is shown it writes the prize ("25$"), adds it to the
// coins and saves the progress. Showing it again pays again: only the wheel should show it.
#include "platform/core/Component.h"

namespace cr {

class SpinningWheel;
class Text;
class MainLevelManager;

class PrizeInfo : public Component {
 public:
  SpinningWheel* _spinningWheel = nullptr;        // scene value
  Text* _text = nullptr;                          // scene value
  MainLevelManager* _mainLevelManager = nullptr;  // looked up on creation

  void awake() override;
  void onEnable() override;
};

}  // namespace cr
