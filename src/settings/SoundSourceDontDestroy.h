#pragma once
// The one sound object that lives for the whole run: the first copy created survives every scene
// load; a copy made later (the menu loaded again) destroys its own object.
#include "platform/core/Component.h"

namespace cr {

class SoundSourceDontDestroy : public Component {
 public:
  static SoundSourceDontDestroy* Instance() { return instance; }

  void awake() override;
  void onDestroy() override;

 private:
  static SoundSourceDontDestroy* instance;
};

}  // namespace cr
