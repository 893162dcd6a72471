#pragma once
// A fixed message on a label (the finish panel's title), written before the first frame.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Text;

class FinishTextDisplay : public Component {
 public:
  Text* _finishText = nullptr;  // scene values
  std::string _finishMessage;

  void start() override;
};

}  // namespace cr
