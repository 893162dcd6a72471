#pragma once
// A coin-balance label: each frame it shows the store's Coins in decimal.
#include "platform/core/Component.h"

namespace cr {

class Text;
class MainLevelManager;

class CoinsDisplay : public Component {
 public:
  Text* Coins = nullptr;  // scene value

  void awake() override;
  void update() override;

 private:
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
