#pragma once
// A garage screen, tab page or pop-up that its buttons open and close: Show() and Hide() switch
// its own object.
#include "platform/core/Component.h"

namespace cr {

class ShopPanel : public Component {
 public:
  void Show();
  void Hide();
};

}  // namespace cr
