#pragma once
// The bonus-coin icon of a level toggle: hidden on a locked level, the collected picture once the
// level's bonus coin has been picked up. Decided at the end of the first frame, after the level
// select has set every toggle's lock state.
#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Image;
class LevelManager1;
class MainLevelManager;
class Sprite;
class Toggle;

class BonusCoinWrapper : public Component {
 public:
  void awake() override;
  void start() override;

  Sprite* _coinIconCollected = nullptr;  // (scene)
  MainLevelManager* _mainLevelManager = nullptr;

 private:
  Routine showAtEndOfFrame();
  GameObject* _bonusCoinWrapper = nullptr;  // its own object
  Toggle* _toggle = nullptr;                // the level toggle among its parents
  Image* _coinIcon = nullptr;               // the first image on itself or below
  LevelManager1* _levelManager1 = nullptr;  // the level select among its parents
};

}  // namespace cr
