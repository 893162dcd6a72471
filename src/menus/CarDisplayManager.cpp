/*
 * Matches the menu's selected scene name against one table row per difficulty and applies that row
 * to the display. Each lateUpdate runs AccurateCarDisplay, which finds the row, toggles the cars,
 * passes the row's index to AccurateSceneObjects for decoration and platform, then places the
 * sticker holder. Without a match it stops before touching anything.
 */
#include "menus/CarDisplayManager.h"

#include <array>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "menus/TextDisplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cr {

namespace {

// The member pointer names which car field of the manager a row shows, so the table can be
// constant while the cars come from each instance.
struct CarRow {
  const char* scene;
  GameObject* CarDisplayManager::*car;
  Vec3 holderPosition;  // metres in the holder's parent
  Vec3 holderRotation;  // Euler degrees
  float holderScale;
};

// One row per difficulty, in the order of the five names: where each car's roof takes the sticker.
const std::array<CarRow, 5> kRows{{
    {"LevelEasy", &CarDisplayManager::_muscleCar, {0, 0.803f, 0.268f}, {88, 180, 0}, 0.2f},
    {"LevelMedium", &CarDisplayManager::_jeepCar, {0, 1.187f, 0.457f}, {90, 180, 0}, 0.225f},
    {"LevelHard", &CarDisplayManager::_supraCar, {0, 0.734f, 0.088f}, {88, 180, 0}, 0.185f},
    {"LevelVeryHard", &CarDisplayManager::_vanCar, {0, 1.238f, 0.106f}, {90, 180, 0}, 0.25f},
    {"LevelUltraHard", &CarDisplayManager::_bmwpCar, {0, 0.89f, 0.312f}, {90, 180, 0}, 0.22f},
}};

}  // namespace

void CarDisplayManager::awake() {
  _textDisplayManager = findComponent<TextDisplayManager>(world(), names::TextDisplayManager);
}

void CarDisplayManager::AccurateCarDisplay() {
  const CarRow* row = nullptr;
  if (_textDisplayManager && world().alive(&_textDisplayManager->gameObject()))
    for (const CarRow& r : kRows)
      if (_textDisplayManager->ActualScene == r.scene) row = &r;
  // Once per spell of bad frames: the same line every frame would bury the rest of the log.
  if (!_unknownScene.check(
          row, [] { return "Upss... Something goeas wrong with CarDisplayManager"; }, LogLevel::Warning))
    return;
  for (const CarRow& r : kRows)
    if (GameObject* car = this->*r.car) car->setActive(&r == row);
  // The row's position in kRows is the difficulty index, so _sceneObjects and _platformMaterial
  // must follow the same order: LevelHard gives 2.
  AccurateSceneObjects(int(row - kRows.data()));
  if (!_stickerUiHolderCar) return;
  Transform& t = _stickerUiHolderCar->transform();
  t.setLocalPosition(row->holderPosition);
  t.setLocalEulerAngles(row->holderRotation);
  t.setLocalScale({row->holderScale, row->holderScale, row->holderScale});
}

void CarDisplayManager::AccurateSceneObjects(int difficulty) {
  for (int i = 0; i < 5; ++i) {
    const std::size_t k = std::size_t(i);
    if (k < _sceneObjects.size() && _sceneObjects[k]) _sceneObjects[k]->setActive(i == difficulty);
    // This is reached every frame, so the material is set only when it differs; lists shorter than
    // five simply skip the missing entries.
    if (i == difficulty && _platform && k < _platformMaterial.size() && _platformMaterial[k] &&
        _platform->sharedMaterial(0) != _platformMaterial[k])
      _platform->setSharedMaterial(0, _platformMaterial[k]);
  }
}

}  // namespace cr
