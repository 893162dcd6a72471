#pragma once
// The prize menu that a watched prize advert opens: while it is shown the menu's own interface
// and display car are hidden, and its "Draw a prize" button adds 1 to 19 coins once per opening.
// The coins are not saved here: they reach the save file with the next save.
#include "platform/core/Component.h"

namespace cr {

class Button;
class MainLevelManager;

class RandomPrizeMenu : public Component {
 public:
  Button* _drawAPrizeButton = nullptr;            // scene value
  GameObject* _mainMenuUI = nullptr;              // scene value: the menu's interface, hidden meanwhile
  GameObject* _car360 = nullptr;                  // scene value: the menu's display car, hidden meanwhile
  bool _activeDraw = false;                       // a draw is still allowed in this opening
  MainLevelManager* _mainLevelManager = nullptr;  // looked up before the first frame

  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

  void DrawAPrize();

  // Coins a draw adds: whole numbers 1 to 19.
  static constexpr int kDrawMin = 1, kDrawEnd = 20;  // half-open range
};

}  // namespace cr
