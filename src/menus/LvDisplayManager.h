#pragma once
// A level scene's number label: "LEVEL " + the level number + " / " + the level count, from the
// scene name ActualScene derived, set before the first frame.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Text;

class LvDisplayManager : public Component {
 public:
  void awake() override;
  void start() override;

  std::string _actualScene;   // the level's scene name
  Text* _text = nullptr;      // scene, or the label of the object "LvDisplayText"
  std::string _levelsAmount;  // scene; "42" when empty
};

}  // namespace cr
