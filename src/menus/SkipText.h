#pragma once
// The skip button's label: how many skips the player holds, read once before the first frame.
#include "platform/core/Component.h"

namespace cr {

class MainLevelManager;
class Text;

class SkipText : public Component {
 public:
  // The label when no skip is left.
  static constexpr const char* kNoSkipsText = "No skips left";

  void awake() override;
  void start() override;

 private:
  Text* _text = nullptr;  // the first label on this object or below
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
