#pragma once
// On the notice of coins gained: each time it is shown it hides itself again after
// _disableAfterTime seconds of game time.
#include "platform/core/Component.h"

namespace cr {

class CoinGetInfoHolderAutoHide : public Component {
 public:
  float _disableAfterTime = 0;  // scene value, seconds of game time

  void onEnable() override;

 private:
  Routine hideLater();
};

}  // namespace cr
