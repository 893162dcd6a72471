#pragma once
// The price of a garage item, in coins; one on every item template.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class StickerPrice : public Component {
 public:
  int32_t Price = 0;  // scene value, coins
};

}  // namespace cr
