#pragma once
// The rate-us button of the menu: shown once the player has come far enough to judge the game
// (level 11 of "Easy" unlocked); RateUs() opens the game's store page.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class MainLevelManager;

class RateUsManager : public Component {
 public:
  // Easy level whose unlocking shows the button.
  static constexpr int kLevelToShow = 11;

  MainLevelManager* _mainLevelManager = nullptr;  // looked up before the first frame
  GameObject* _rateUsButton = nullptr;            // scene value
  std::string _storePageUrl = "https://play.google.com/store/search?q=Carpet%20Rally&c=apps";  // scene value

  void start() override;
  void RateUs();
};

}  // namespace cr
