#pragma once
// Fixes the target frame rate at 60 frames per second before its first frame.
#include "platform/core/Component.h"

namespace cr {

class FrameRate : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  void start() override;
};

}  // namespace cr
