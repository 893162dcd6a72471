#pragma once
// The notice that an advert could not be shown for lack of a network, on the scene object
// "UIAdNoWebConection". A due interstitial shows it and stops the game (time scale 0); its
// confirm button (CloseNoNetInfo) hides it and lets the game run again.
#include "platform/core/Component.h"

namespace cr {

class UiAdNoWebManager : public Component {
 public:
  GameObject* _uINoWebConectionHolder = nullptr;  // scene value: the notice

  void ShowNoNetInfo();
  // The confirm button: hides the notice and resumes the game at time scale 1.
  void CloseNoNetInfo();
};

}  // namespace cr
