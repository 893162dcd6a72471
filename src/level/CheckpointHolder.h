#pragma once
// The checkpoint offer (a button with its label): each time it is shown it offers the ad-paid
// restart when a network is reachable, and asks for one otherwise.
#include "platform/core/Component.h"

namespace cr {

class Button;
class Text;

class CheckpointHolder : public Component {
 public:
  Button* _checkpointButton = nullptr;  // scene value
  Text* _textHolderTmp = nullptr;       // scene value

  void onEnable() override;
};

}  // namespace cr
