#pragma once
// The main menu's display car follows the selected room: each frame it reads the selected level's
// scene name without digits from the "TextDisplayManager" ("LevelEasy" ... "LevelUltraHard"),
// shows that room's car (muscle car, jeep, supra, van, bmw) and decoration group, gives the
// platform the room's material and moves the sticker holder onto that car's roof. An unknown name
// (or no text display manager) writes one warning and leaves the display as it was.
#include <vector>

#include "game/FaultOnce.h"
#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Material;
class MeshRenderer;
class TextDisplayManager;

class CarDisplayManager : public Component {
 public:
  GameObject* _muscleCar = nullptr;
  GameObject* _jeepCar = nullptr;
  GameObject* _supraCar = nullptr;
  GameObject* _vanCar = nullptr;
  GameObject* _bmwpCar = nullptr;
  GameObject* _stickerUiHolder = nullptr;     // kept for the scenes; the display does not use it
  GameObject* _stickerUiHolderCar = nullptr;  // the sticker holder on the display car
  std::vector<GameObject*> _sceneObjects;     // one decoration group per difficulty
  std::vector<Material*> _platformMaterial;   // one per difficulty
  MeshRenderer* _platform = nullptr;

  void awake() override;
  // After every update, so the selection the text display manager took this frame is shown.
  void lateUpdate() override { AccurateCarDisplay(); }

  void AccurateCarDisplay();
  // Shows decoration group `difficulty` (0..4), hides the others and gives the platform its material.
  void AccurateSceneObjects(int difficulty);

 private:
  FaultOnce _unknownScene;                            // "ActualScene" names no level the display car knows
  TextDisplayManager* _textDisplayManager = nullptr;  // on "TextDisplayManager", looked up on creation
};

}  // namespace cr
