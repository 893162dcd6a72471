#pragma once
// Writes the preference "SkipLevel" once, when it is missing, from the scene's value. Nothing reads
// it: the skip balance is the progress store's SkipsAmount.
#include "platform/core/Component.h"

namespace cr {

class SkipManager : public Component {
 public:
  int _skipAmountLevels = 0;  // scene value

  void start() override;
};

}  // namespace cr
