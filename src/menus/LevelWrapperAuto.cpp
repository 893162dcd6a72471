/*
 * Scrolls the level grid to the remembered level once at start. The level number is read as text
 * under the key of the difficulty of the LevelManager1 above, then turned into one of seven scene
 * offsets. A missing manager or store, or text that is no number, is logged and leaves the grid
 * where it was.
 */
#include "menus/LevelWrapperAuto.h"

#include <algorithm>
#include <charconv>

#include "game/PrefKeys.h"
#include "menus/LevelManager1.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void LevelWrapperAuto::awake() {
  _levelManager = gameObject().getComponentInParent<LevelManager1>();
  _layoutRect = gameObject().getComponent<RectTransform>();
}

void LevelWrapperAuto::start() {
  Preferences* p = world().services().prefs;
  if (!_levelManager || !p) {
    log::error("LevelWrapperAuto: no LevelManager1 above the grid");
    return;
  }
  const std::string text = p->getString(keys::buttonPressed(_levelManager->LevelDifficult));
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Parsing must also consume the whole text: "12a" yields 12 but stops early, so it is refused.
  if (ec != std::errc() || end != text.data() + text.size()) {
    log::error("LevelWrapperAuto: remembered level '" + text + "' is no number");
    return;
  }
  LayoutRectPos(n);
}

void LevelWrapperAuto::LayoutRectPos(int levelSelected) {
  if (!_layoutRect) return;
  const int32_t bands[] = {_0To6RectPos,   _6To12RectPos,  _12To18RectPos, _18To24RectPos,
                           _24To30RectPos, _30To36RectPos, _36To42RectPos};
  // Six levels share a band: 6 gives 5 / 6 = 0, 7 gives 1 and 42 gives 6. The clamp keeps numbers
  // outside 1..42 inside the array.
  const int band = std::clamp((levelSelected - 1) / 6, 0, 6);
  float y = float(bands[band]);
  // Inside a scroll view: no further than its content can scroll (reference pixels).
  GameObject* parent = gameObject().parent();
  ScrollRect* view = parent ? parent->getComponentInParent<ScrollRect>() : nullptr;
  if (view && view->content == _layoutRect) {
    RectTransform* viewport = view->gameObject().getComponent<RectTransform>();
    const float range = viewport ? _layoutRect->rectSize().y - viewport->rectSize().y : 0.f;
    // With content 900 high in a viewport of 600 the range is 300, so an offset of 400 becomes
    // 300. Content shorter than the viewport gives a negative range, raised to 0 because
    // std::clamp needs ordered bounds.
    y = std::clamp(y, 0.f, std::max(0.f, range));
  }
  _layoutRect->anchoredPosition = {0, y};
}

}  // namespace cr
