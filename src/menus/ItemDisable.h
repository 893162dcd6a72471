#pragma once
// Hides another object while its own object is shown, and shows it again when it is hidden.
#include "platform/core/Component.h"

namespace cr {

class ItemDisable : public Component {
 public:
  GameObject* _uIItemDisplay = nullptr;  // scene value

  void onEnable() override;
  void onDisable() override;
};

}  // namespace cr
