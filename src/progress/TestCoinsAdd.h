#pragma once
// Developer tool (bound to buttons, called by nothing in the code): coins and open levels for
// trying things out. Nothing here saves; the next save point writes the changes.
#include "platform/core/Component.h"

namespace cr {

class MainLevelManager;

class TestCoinsAdd : public Component {
 public:
  void start() override;
  void cashup();         // Coins += 1000
  void OpenALlLevels();  // every entry of the five level arrays = 1

 private:
  bool findStore();
  MainLevelManager* _mainLevelManager = nullptr;  // found before the first frame
};

}  // namespace cr
