#pragma once
// Shows when the progress was last saved to the cloud: each time it is enabled, if the key
// "LastSaveDate" exists its label reads "Last Save on this device: " + the stored text; otherwise
// the label keeps its authored text.
#include "platform/core/Component.h"

namespace cr {

class Text;

class SaveConfirmationDate : public Component {
 public:
  void onEnable() override;

  Text* _lastSaveDate = nullptr;  // the label, set in the scene
};

}  // namespace cr
