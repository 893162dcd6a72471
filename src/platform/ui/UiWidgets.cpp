/*
 * Implements how widgets react to taps, drags and keys, and the lists and scrolling built on them.
 * Input ends in the value setters, which return early when nothing changes, then update any
 * visible parts and last, if notify is set, invoke onValueChanged. A ToggleGroup keeps raw
 * pointers to its toggles and switches the others off when one goes on. A Dropdown builds its list
 * as canvas objects while open and drops them in hide(). ScrollRect moves its scrollbar with
 * notify false, so the move does not come back as a scroll request.
 */
#include "platform/ui/UiWidgets.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"

namespace cr {

void Selectable::applyTint() {
  if (!targetGraphic) return;
  Color c = !interactable ? colors.disabledColor : _pressed ? colors.pressedColor : colors.normalColor;
  // The state's tint replaces the image's colour (it does not multiply it), so a widget shows
  // exactly the colour its scene gives for each state.
  targetGraphic->color = {c.r, c.g, c.b, c.a};
}

void Selectable::onEnable() {
  applyTint();
  // Queued rather than focused at once, since the widget may still be covered when it is enabled.
  if (focusOnShow)
    if (UiNavigator* nav = UiNavigator::of(world())) nav->focusWhenReachable(this);
}

void Selectable::onPointerDown(PointerEvent&) {
  if (!interactable) return;
  _pressed = true;
  applyTint();
}

// Release has no interactable check, so a widget disabled while held still loses its pressed
// state.
void Selectable::onPointerUp(PointerEvent&) {
  _pressed = false;
  applyTint();
}

void Button::onPointerClick(PointerEvent&) { press(); }

void Button::press() {
  if (!interactable || !isActiveAndEnabled()) return;
  // The world-wide hook runs before onClick, so it sees the state that the button's own handlers
  // may change.
  if (auto* events = world().system<EventSystem>(); events && events->onButtonPressed) events->onButtonPressed(*this);
  onClick.invoke();
}

// Joining comes first, then a toggle that starts on silently turns the others off: of two stored
// as on, the one started last stays on.
void Toggle::start() {
  if (group) group->add(this);
  if (isOn && group) group->turnedOn(this, false);
  showGraphic();
}

// The group holds a raw pointer, which would dangle after this.
void Toggle::onDestroy() {
  if (group) group->remove(this);
}

void Toggle::onPointerClick(PointerEvent&) { submit(); }

void Toggle::submit() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (isOn && group && !group->allowSwitchOff) return;  // a group keeps one on
  setIsOn(!isOn);
}

// isOn is set before the group is told, so the toggle already counts as on while the others go
// off. Their setIsOn(false) does not call back into the group, which ends the recursion. With
// notify, the others' events come before this one's.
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
void ToggleGroup::remove(Toggle* t) {
  _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), t), _toggles.end());
}
bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }
Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : _toggles)
    if (t->isOn) return t;
  return nullptr;
}
void ToggleGroup::turnedOn(Toggle* t, bool notify) {
  // Loops over a copy, because handlers run by setIsOn may add or remove toggles and invalidate
  // iterators of _toggles.
  for (Toggle* o : std::vector<Toggle*>(_toggles))
    if (o != t && o->isOn) o->setIsOn(false, notify);
}
// Bypasses allowSwitchOff, which submit enforces for taps.
void ToggleGroup::setAllTogglesOff(bool notify) {
  for (Toggle* o : std::vector<Toggle*>(_toggles)) o->setIsOn(false, notify);
}

void Slider::setValue(float v, bool notify) {
  // The limits are ordered first, so a slider may run backwards, with minValue above maxValue.
  v = clampf(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  value = v;
  placeParts();
  if (notify) onValueChanged.invoke(EventArg{v});
}
void Slider::onEnable() {
  Selectable::onEnable();
  placeParts();
}
// Moves anchors instead of sizes, so the parts follow the slider when it is resized: value 50 in 0
// to 200 puts the fill's right edge and the handle at 0.25.
void Slider::placeParts() {
  const float t = clampf(normalizedValue(), 0, 1);
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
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
// Returning true tells UiNavigator that the key is used; up and down return false and move the
// focus. A step is 1 for whole numbers, else a tenth of the range: 0.5 for 0 to 5.
bool Slider::move(int dx, int) {
  if (dx == 0) return false;
  if (!interactable) return true;  // a greyed slider keeps the focus but does not move
  float step = wholeNumbers ? 1.f : (maxValue - minValue) / 10.f;
  setValue(value + float(dx) * step);
  return true;
}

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
  // The drag is relative: 25 pixels on a bar 500 long add 0.05, wherever it was grabbed.
  if (span > 0) setValue(value + (vertical ? e.delta.y : e.delta.x) / span);
}

void Dropdown::setValue(int v, bool notify) {
  if (options.empty()) return;
  // An index out of range is pulled to the nearest option: with three options, 7 becomes 2.
  v = std::clamp(v, 0, int(options.size()) - 1);
  if (v == value) return;
  value = v;
  showCaption();
  if (notify) onValueChanged.invoke(EventArg{v});
}

void Dropdown::showCaption() {
  if (captionText && value >= 0 && value < int(options.size())) captionText->text = options[std::size_t(value)];
}

void Dropdown::onPointerClick(PointerEvent&) { submit(); }

void Dropdown::submit() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (expanded()) hide();
  else show();
}

namespace {

// The screen-wide catcher under an open list: a tap beside the list closes it.
class DropdownBlocker : public Component {
 public:
  Dropdown* dropdown = nullptr;
  bool receivesPointerEvents() const override { return true; }
  void onPointerClick(PointerEvent&) override {
    if (dropdown) dropdown->hide();
  }
};

RectTransform* addRect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

}  // namespace

void Dropdown::show() {
  if (_list || options.empty()) return;
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return;
  // The list and its blocker are the canvas's last children, so they draw and take pointers on
  // top of everything else on it. Positions are reference pixels from the canvas's bottom-left.
  GameObject* root = &canvas->gameObject();
  const float scale = canvas->scaleFactor();
  const ScreenRect own = rt->screenRect(), area = canvas->screenRect();
  const float pad = 8, height = itemHeight * float(options.size()) + 2 * pad;
  const float left = (own.x - area.x) / scale, bottom = (own.y - area.y) / scale;
  // Below the dropdown when it fits, else above it.
  const bool below = bottom - height >= 0 || bottom + own.h / scale + height > area.h / scale;

  // Created before the list, so the list lies over it and the rows get their taps.
  _blocker = world().createObject(kBlockerName, root);
  addRect(_blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  _blocker->addComponent<Image>()->color = {0, 0, 0, 0.001f};
  _blocker->addComponent<DropdownBlocker>()->dropdown = this;

  _list = world().createObject(kListName, root);
  // The pivot is the edge facing the dropdown, so the list grows away from it, 4 units off.
  addRect(_list, {0, 0}, {0, 0}, {0, below ? 1.f : 0.f}, {left, below ? bottom - 4 : bottom + own.h / scale + 4},
          {own.w / scale, height});
  Image* back = _list->addComponent<Image>();
  back->sprite = world().assets() ? world().assets()->get<Sprite>("rounded") : nullptr;
  back->color = {0.07f, 0.1f, 0.16f, 0.97f};
  const float fontSize = captionText ? captionText->fontSize : 34;
  for (std::size_t i = 0; i < options.size(); ++i) {
    GameObject* o = world().createObject("Item" + std::to_string(i), _list);
    // Rows hang from the list's top: with itemHeight 40, row 2 starts at -8 - 80 = -88.
    addRect(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, -pad - itemHeight * float(i)}, {-2 * pad, itemHeight});
    Image* bg = o->addComponent<Image>();
    const bool chosen = int(i) == value;
    bg->color = chosen ? Color{0.22f, 0.36f, 0.6f, 1} : Color{0.07f, 0.1f, 0.16f, 1};
    auto* item = o->addComponent<DropdownItem>();
    item->dropdown = this;
    item->index = int(i);
    item->targetGraphic = bg;
    // applyTint replaces the image's colour, so without this the chosen row would lose its
    // highlight at the next tint.
    item->colors.normalColor = bg->color;
    item->colors.pressedColor = {0.3f, 0.46f, 0.74f, 1};
    GameObject* label = world().createObject("Item Label", o);
    addRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {8, 0}, {-32, 0});
    Text* t = label->addComponent<Text>();
    t->text = options[i];
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleLeft;
    _items.push_back(item);
  }
}

void Dropdown::hide() {
  if (!_list) return;
  // A scene unload may have taken the list with the canvas already.
  if (world().alive(_list)) world().destroy(_list);
  if (world().alive(_blocker)) world().destroy(_blocker);
  _list = _blocker = nullptr;
  _items.clear();
}

DropdownItem* Dropdown::item(int i) const {
  return i >= 0 && i < int(_items.size()) ? _items[std::size_t(i)] : nullptr;
}

// Closing first lets an onValueChanged handler find the dropdown shut. hide destroys the list the
// calling item belongs to, so DropdownItem::submit does nothing after this call.
void Dropdown::pick(int index) {
  hide();
  setValue(index);
}

void DropdownItem::submit() {
  if (dropdown && interactable && isActiveAndEnabled()) dropdown->pick(index);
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
  // Content 1000 high in a view of 400 has a range of 600, so y 150 gives 0.75. Content that fits
  // reports 1, the top.
  float range = content->rectSize().y - viewH;
  if (range <= 0) return 1;
  // Content anchored at the top: y 0 shows the top (1), y = range shows the bottom (0).
  return clampf(1.f - content->anchoredPosition.y / range, 0, 1);
}

// The inverse of verticalNormalizedPosition: 0.75 with a range of 600 gives y 150. Content that
// fits has range 0 and goes back to y 0.
void ScrollRect::setVerticalNormalizedPosition(float v) {
  if (!content) return;
  RectTransform* vp = gameObject().getComponent<RectTransform>();
  float viewH = vp ? vp->rectSize().y : 0;
  float range = std::max(0.f, content->rectSize().y - viewH);
  content->anchoredPosition.y = (1.f - clampf(v, 0, 1)) * range;
  if (verticalScrollbar) verticalScrollbar->setValue(v, false);
}

void ColorBlock::reflect(StructFields<ColorBlock>& f) {
  f.field("normalColor", &ColorBlock::normalColor)
      .field("pressedColor", &ColorBlock::pressedColor)
      .field("disabledColor", &ColorBlock::disabledColor);
}

}  // namespace cr
