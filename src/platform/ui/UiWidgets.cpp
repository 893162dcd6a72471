#include "platform/ui/UiWidgets.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"

namespace cr {

void Selectable::applyTint() {
  if (!targetGraphic) return;
  Color c = !interactable ? colors.disabledColor : _pressed ? colors.pressedColor : colors.normalColor;
  // The state's tint replaces the image's colour (it does not multiply it), so a widget shows
  // exactly the colour its scene gives for each state.
  targetGraphic->color = {c.r, c.g, c.b, c.a};
}

void Selectable::onPointerDown(PointerEvent&) {
  if (!interactable) return;
  _pressed = true;
  applyTint();
}

void Selectable::onPointerUp(PointerEvent&) {
  _pressed = false;
  applyTint();
}

void Button::onPointerClick(PointerEvent&) { press(); }

void Button::press() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

void Toggle::start() {
  if (group) group->add(this);
  if (isOn && group) group->turnedOn(this, false);
  showGraphic();
}

void Toggle::onDestroy() {
  if (group) group->remove(this);
}

void Toggle::onPointerClick(PointerEvent&) {
  if (!interactable || !isActiveAndEnabled()) return;
  if (isOn && group && !group->allowSwitchOff) return;  // a group keeps one on
  setIsOn(!isOn);
}

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn) return;
  isOn = on;
  if (on && group) {
    group->add(this);
    group->turnedOn(this, notify);
  }
  showGraphic();
  if (notify) onValueChanged.invoke(EventArg{on});
}

void Toggle::showGraphic() {
  if (graphic) graphic->color.a = isOn ? 1.f : 0.f;
}

void ToggleGroup::add(Toggle* t) {
  if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}
void ToggleGroup::remove(Toggle* t) { _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), t), _toggles.end()); }
bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }
Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : _toggles)
    if (t->isOn) return t;
  return nullptr;
}
void ToggleGroup::turnedOn(Toggle* t, bool notify) {
  for (Toggle* o : std::vector<Toggle*>(_toggles))
    if (o != t && o->isOn) o->setIsOn(false, notify);
}
void ToggleGroup::setAllTogglesOff(bool notify) {
  for (Toggle* o : std::vector<Toggle*>(_toggles)) o->setIsOn(false, notify);
}

void Slider::setValue(float v, bool notify) {
  v = clampf(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.invoke(EventArg{v});
}
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.f : (value - minValue) / (maxValue - minValue);
}
void Slider::setFromPointer(Vec2 p) {
  if (!interactable) return;
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  ScreenRect r = rt->screenRect();
  float t = r.w > 0 ? clampf((p.x - r.x) / r.w, 0, 1) : 0;
  setValue(minValue + (maxValue - minValue) * t);
}
void Slider::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  setFromPointer(e.position);
}
void Slider::onDrag(PointerEvent& e) { setFromPointer(e.position); }

void Scrollbar::setValue(float v, bool notify) {
  v = clampf(v, 0, 1);
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.invoke(EventArg{v});
}
void Scrollbar::onDrag(PointerEvent& e) {
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  if (!rt || !interactable) return;
  ScreenRect r = rt->screenRect();
  float span = vertical ? r.h : r.w;
  if (span > 0) setValue(value + (vertical ? e.delta.y : e.delta.x) / span);
}

void Dropdown::setValue(int v, bool notify) {
  if (options.empty()) return;
  v = std::clamp(v, 0, int(options.size()) - 1);
  if (v == value) return;
  value = v;
  expanded = false;
  if (notify) onValueChanged.invoke(EventArg{v});
}

void ScrollRect::onDrag(PointerEvent& e) {
  if (!content) return;
  Canvas* c = content->canvas();
  float scale = c ? c->scaleFactor() : 1.f;
  if (vertical) content->anchoredPosition.y += e.delta.y / scale;
  if (horizontal) content->anchoredPosition.x += e.delta.x / scale;
  if (verticalScrollbar) verticalScrollbar->setValue(verticalNormalizedPosition(), false);
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content) return 0;
  RectTransform* vp = gameObject().getComponent<RectTransform>();
  float viewH = vp ? vp->rectSize().y : 0;
  float range = content->rectSize().y - viewH;
  if (range <= 0) return 1;
  // Content anchored at the top: y 0 shows the top (1), y = range shows the bottom (0).
  return clampf(1.f - content->anchoredPosition.y / range, 0, 1);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  if (!content) return;
  RectTransform* vp = gameObject().getComponent<RectTransform>();
  float viewH = vp ? vp->rectSize().y : 0;
  float range = std::max(0.f, content->rectSize().y - viewH);
  content->anchoredPosition.y = (1.f - clampf(v, 0, 1)) * range;
  if (verticalScrollbar) verticalScrollbar->setValue(v, false);
}

}  // namespace cr
