/*
 * Builds a level scene's number label from the scene name held by ActualScene, which must be set
 * before this start runs.
 */
#include "menus/LvDisplayManager.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/ActualScene.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void LvDisplayManager::awake() {
  if (!_text) _text = findComponent<Text>(world(), names::LvDisplayText);
  if (_levelsAmount.empty()) _levelsAmount = "42";
}

void LvDisplayManager::start() {
  auto* scene = findComponent<ActualScene>(world(), names::SceneManager);
  if (!scene || !_text) {
    log::error("LvDisplayManager: no ActualScene on SceneManager or no label");
    return;
  }
  _actualScene = scene->ActualSceneOpened;
  std::string digits;
  // "LevelEasy12" gives "12". Digits are kept wherever they stand, so a difficulty name containing
  // one would change the number.
  for (char c : _actualScene)
    if (c >= '0' && c <= '9') digits += c;
  _text->text = "LEVEL " + digits + " / " + _levelsAmount;
}

}  // namespace cr
