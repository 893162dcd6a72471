/*
 * Open and Close both run one coroutine, slide, which moves the panel between its rest place and
 * that place plus _offset. awake records the rest place once, so repeated slides do not drift.
 * Each call stops the slide still running before it starts its own, so two slides never write the
 * position at once.
 */
#include "menus/MenuPanelTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/UiLayout.h"

namespace cr {

void MenuPanelTransition::awake() {
  _rect = gameObject().getComponent<RectTransform>();
  if (_rect) _rest = _rect->anchoredPosition;
}

void MenuPanelTransition::Open() {
  gameObject().setActive(true);  // awake (and _rest) on the first opening
  if (!_rect) {
    log::error("MenuPanelTransition: panel '" + gameObject().name() + "' has no RectTransform");
    return;
  }
  if (_routine) stopRoutine(_routine);
  _routine = startRoutine(slide(_rest + _offset, _rest, false));
}

void MenuPanelTransition::Close() {
  if (!gameObject().activeInHierarchy() || !_rect) {
    gameObject().setActive(false);
    return;
  }
  if (_routine) stopRoutine(_routine);
  // Starts from the current position, so closing in the middle of an opening slide does not jump.
  _routine = startRoutine(slide(_rect->anchoredPosition, _rest + _offset, true));
}

Routine MenuPanelTransition::slide(Vec2 from, Vec2 to, bool hideAtEnd) {
  _moving = true;
  _rect->anchoredPosition = from;
  for (float t = 0; t < _duration;) {
    co_await NextFrame{};
    t += world().time().unscaledDeltaTime;
    // The ease turns elapsed time into distance: with _duration 0.2 and t 0.05 the ratio is 0.25,
    // and 1 - 0.75^3 puts the panel about 58% of the way.
    const float k = applyEase(Ease::OutCubic, _duration > 0 ? std::min(1.f, t / _duration) : 1.f);
    _rect->anchoredPosition = from + (to - from) * k;
  }
  _rect->anchoredPosition = to;
  _moving = false;
  // Cleared so that a later Open or Close does not stop a routine that has already ended.
  _routine = 0;
  if (hideAtEnd) {
    // Back to the rest place while hiding, so the hidden panel does not keep the slid-out
    // position.
    _rect->anchoredPosition = _rest;
    gameObject().setActive(false);
  }
}

}  // namespace cr
