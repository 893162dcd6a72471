/*
 * Finds the label and the progress store in awake, then writes the count in start; a balance that
 * changes later does not alter the text.
 */
#include "menus/SkipText.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"

namespace cr {

void SkipText::awake() {
  _text = gameObject().getComponentInChildren<Text>(true);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void SkipText::start() {
  if (!_text || !_mainLevelManager) {
    log::error("SkipText: no label below the skip button or no MainLevelManager");
    return;
  }
  const int32_t skips = _mainLevelManager->SkipsAmount;
  // A balance of 3 gives "Skip (3 left)"; zero or less gives kNoSkipsText.
  _text->text = skips > 0 ? "Skip (" + std::to_string(skips) + " left)" : kNoSkipsText;
}

}  // namespace cr
