#pragma once
// Applies the "PostProcessing" preference to the scene: 1 shows the first child of the
// "PostProcessing" object and switches on the "Main Camera" camera's post-processing, 0 hides
// and switches them off, any other stored value leaves both as the scene has them. It applies on
// creation and again whenever the settings panel changes the choice.
#include "platform/core/Component.h"

namespace cr {

class Camera;

class PostProcessingManager : public Component {
 public:
  void awake() override;
  // Reads "PostProcessing" and applies it (the settings panel calls this after a change).
  void Apply();

 private:
  GameObject* _postProccesing = nullptr;  // "PostProcessing"
  Camera* _cameraRenderer = nullptr;      // on "Main Camera"
};

}  // namespace cr
