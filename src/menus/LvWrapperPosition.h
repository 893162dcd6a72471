#pragma once
// Remembers the vertical offset of the menu's level list across visits in "LastLvWrapperPos"
// (reference pixels; one key for the whole menu): restored before the first frame, written each
// frame while the menu is open.
#include "platform/core/Component.h"

namespace cr {

class RectTransform;

class LvWrapperPosition : public Component {
 public:
  void start() override;
  void update() override;

  RectTransform* _levelWrapper = nullptr;  // the list container (scene)

 private:
  float _levelWrapperPos = 0;  // the offset restored at start
};

}  // namespace cr
