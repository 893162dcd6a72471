#pragma once
// Shows the notice of coins gained ("+5 $"), on the scene object "CoinGetInfo". The notice hides
// itself again (CoinGetInfoHolderAutoHide).
#include "platform/core/Component.h"

namespace cr {

class CoinGetInfoManager : public Component {
 public:
  GameObject* _coinGetInfoHolder = nullptr;  // scene value: the notice

  void CoinHolderActivator();
};

}  // namespace cr
