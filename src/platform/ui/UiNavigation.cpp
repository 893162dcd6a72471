/*
 * Turns key, d-pad and stick presses into focus changes, submits and back actions on a world's
 * widgets. beforeStarts drives it: it samples the input, drops a focus that can no longer be
 * reached, hands the focus to a waiting widget, then acts on at most one kind of key. Reachability
 * is settled by a raycast through the EventSystem, so a covered widget is out of the keys' reach
 * too. The focus and its marker are raw pointers to objects of the world, so World::alive is asked
 * before they are used.
 */
#include "platform/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {

constexpr float kStickPush = 0.5f;     // left-stick deflection that counts as a push
constexpr float kMarkerMargin = 10;    // reference pixels the frame stands off the widget
constexpr float kMarkerThickness = 6;  // reference pixels
constexpr Color kMarkerColor{1.f, 0.78f, 0.12f, 1};

ScreenRect rectOf(const Selectable& w) {
  auto* rt = w.gameObject().getComponent<RectTransform>();
  return rt ? rt->screenRect() : ScreenRect{};
}

// The search starts at the parent, so a ScrollRect on the object itself does not count, and a
// disabled one is passed over for the next further out.
ScrollRect* scrollViewAbove(GameObject* o) {
  for (o = o->parent(); o; o = o->parent())
    if (auto* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

bool isWithin(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Tab order: by focusOrder, then reading order: rows of 24 screen pixels from the top, then left
// to right.
bool readsBefore(const Selectable* a, const Selectable* b) {
  if (a->focusOrder != b->focusOrder) return a->focusOrder < b->focusOrder;
  ScreenRect ra = rectOf(*a), rb = rectOf(*b);
  // Rows are fixed bands, not a tolerance between two widgets, because the sort needs a transitive
  // order. Screen y grows upwards, hence the minus: centres at y 1000 and 990 both give row -42
  // and are ordered by x, while 980 gives -41 and comes later.
  float rowA = std::floor(-(ra.y + ra.h * 0.5f) / 24.f), rowB = std::floor(-(rb.y + rb.h * 0.5f) / 24.f);
  if (rowA != rowB) return rowA < rowB;
  return ra.x < rb.x;
}

int direction(float v) { return v > kStickPush ? 1 : v < -kStickPush ? -1 : 0; }

}  // namespace

UiNavigator* UiNavigator::of(World& world) { return world.system<UiNavigator>(); }

bool UiNavigator::backUsed(World& world) {
  UiNavigator* n = of(world);
  return n && n->_backUsed;
}

// back passes needNavigable as false, so a cancel button works even when the arrows cannot land on
// it.
bool UiNavigator::isReachable(World& world, Selectable& w, bool needNavigable) {
  if (w.destroyed() || !w.isActiveAndEnabled() || !w.interactable || (needNavigable && !w.navigable)) return false;
  EventSystem* events = world.system<EventSystem>();
  auto* rt = w.gameObject().getComponent<RectTransform>();
  if (!events || !rt || !rt->isActiveAndEnabled()) return false;
  ScreenRect r = rt->screenRect();
  if (r.w <= 0 || r.h <= 0) return false;
  // In a scroll view the widget may be scrolled out of sight: the view decides.
  if (ScrollRect* view = scrollViewAbove(&w.gameObject())) {
    auto* vr = view->gameObject().getComponent<RectTransform>();
    GameObject* hit = vr ? events->raycast(world, vr->screenRect().center()) : nullptr;
    return hit && isWithin(hit, &view->gameObject());
  }
  // The hit has to be the widget's own object; one on a child or a cover counts as not reachable.
  return events->raycast(world, r.center()) == &w.gameObject();
}

std::vector<Selectable*> UiNavigator::reachable(World& world) {
  std::vector<Selectable*> out;
  for (Selectable* s : world.findObjectsOfType<Selectable>())
    if (isReachable(world, *s)) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), readsBefore);
  return out;
}

Selectable* UiNavigator::focused(World& world) const {
  if (!_focusObject || !world.alive(_focusObject) || !_focus || _focus->destroyed()) return nullptr;
  return _focus;
}

// Runs once a frame, before beforeStarts can return, since it stores the stick's direction for the
// next call; a second call would miss the push.
UiNavigator::Keys UiNavigator::read(World& world) {
  const Input& in = world.input();
  Keys k;
  k.dx =
      (in.keyDown("right") || in.gamepadButtonDown("dpright")) - (in.keyDown("left") || in.gamepadButtonDown("dpleft"));
  k.dy = (in.keyDown("up") || in.gamepadButtonDown("dpup")) - (in.keyDown("down") || in.gamepadButtonDown("dpdown"));
  // The stick moves once per push: it has to come back to the middle before it moves again. Its
  // y axis reads positive downwards, as gamepads report it.
  int sx = direction(in.gamepadAxis("leftx")), sy = -direction(in.gamepadAxis("lefty"));
  // The stick only fills an axis the keys left at 0. At 0.7 it moves once, holding it does
  // nothing, and 0.3 rearms it; a swing straight from 0.7 to -0.7 also counts as a new push.
  if (sx != _stickX && sx != 0 && !k.dx) k.dx = sx;
  if (sy != _stickY && sy != 0 && !k.dy) k.dy = sy;
  _stickX = sx;
  _stickY = sy;
  k.tab = in.keyDown("tab");
  k.submit = in.keyDown("return") || in.keyDown("keypad enter") || in.gamepadButtonDown("a");
  k.space = in.keyDown("space");
  k.back = in.keyDown("escape") || in.gamepadButtonDown("b");
  return k;
}

void UiNavigator::beforeStarts(World& world) {
  _backUsed = false;
  for (const Touch& t : world.input().touches())
    if (t.phase == TouchPhase::Began) hideMarker(world);
  Keys k = read(world);
  Selectable* f = focused(world);
  if (f && !isReachable(world, *f)) {
    // The marker goes first, because drop() clears its pointer without destroying the object.
    hideMarker(world);
    f = nullptr;
    drop();
  } else if (f && _marker && !world.alive(_marker)) {
    _marker = nullptr;
  }
  takePendingFocus(world);
  f = focused(world);
  const bool spaceSubmit = k.space && f && _marker;
  if (!k.any() && !spaceSubmit) return;
  if (k.back) {
    _backUsed = back(world);
    return;
  }
  if (!f) {
    auto all = reachable(world);
    if (!all.empty()) setFocus(world, all.front());
    return;
  }
  if (!_marker) {  // the first key after the mouse shows where the focus is
    showMarker(world);
    return;
  }
  if (k.submit || spaceSubmit) {
    // With the focus taken at 10.0 s, a submit at 10.2 s is swallowed and one at 10.3 s acts. The
    // initial -1 means no such widget has taken it yet.
    if (_shownFocusAt >= 0 && world.time().unscaledTime - _shownFocusAt < kShowGuardSeconds) return;
    // The owner is noted before submit, which closes the list the item belongs to; the focus then
    // returns to the dropdown. Opening a dropdown moves the focus to the row of its current value
    // instead.
    auto* item = dynamic_cast<DropdownItem*>(f);
    Dropdown* owner = item ? item->dropdown : nullptr;
    f->submit();
    if (auto* d = dynamic_cast<Dropdown*>(f); d && d->expanded()) {
      if (DropdownItem* chosen = d->item(d->value)) setFocus(world, chosen);
    } else if (owner) {
      setFocus(world, owner);
    }
    return;
  }
  if (k.tab) {
    auto all = reachable(world);
    auto it = std::find(all.begin(), all.end(), f);
    // A focus missing from the list, or last in it, goes to the front; the first test for end
    // keeps ++it from stepping past it.
    if (!all.empty()) setFocus(world, it == all.end() || ++it == all.end() ? all.front() : *it);
    return;
  }
  // The widget gets the direction first: a slider that returns true uses up the key, and the focus
  // stays.
  if (!f->move(k.dx, k.dy)) moveFocus(world, *f, k.dx, k.dy);
}

void UiNavigator::focusWhenReachable(Selectable* w) {
  if (!w) return;
  for (const Pending& p : _pending)
    if (p.widget == w) return;
  _pending.push_back({w, &w->gameObject()});
}

// Entries run oldest first, so the last reachable one wins; the other reachable ones leave the
// queue too and will not take the focus later.
void UiNavigator::takePendingFocus(World& world) {
  Selectable* take = nullptr;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (!world.alive(it->object) || it->widget->destroyed() || !it->widget->isActiveAndEnabled()) {
      it = _pending.erase(it);
      continue;
    }
    // Shown but still under something (a tip over the panel): it waits until it can be reached.
    if (isReachable(world, *it->widget)) {
      take = it->widget;  // the latest shown wins
      it = _pending.erase(it);
      continue;
    }
    ++it;
  }
  if (!take) return;
  setFocus(world, take);
  _shownFocusAt = world.time().unscaledTime;
}

bool UiNavigator::back(World& world) {
  for (Dropdown* d : world.findObjectsOfType<Dropdown>()) {
    if (!d->expanded()) continue;
    Selectable* f = focused(world);
    d->hide();
    if (f && dynamic_cast<DropdownItem*>(f)) setFocus(world, d);
    return true;
  }
  // The topmost cancel button: the one a tap would reach, latest in drawing order.
  Button* top = nullptr;
  for (Button* b : world.findObjectsOfType<Button>())
    if (b->cancel && isReachable(world, *b, false)) top = b;
  if (!top) return false;
  top->press();
  return true;
}

void UiNavigator::moveFocus(World& world, Selectable& from, int dx, int dy) {
  if (!dx && !dy) return;
  const Vec2 dir{float(dx), float(dy)};
  const Vec2 c = rectOf(from).center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : reachable(world)) {
    if (s == &from) continue;
    Vec2 d = rectOf(*s).center() - c;
    // along is the distance in the pressed direction, across the distance off that line. A widget
    // 100 ahead scores 100 and beats one 60 ahead but 30 aside, which scores 60 + 2 * 30 = 120.
    // Diagonal input scales both by the same factor, so the ranking holds.
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over a nearer widget off to the side.
    float score = along + 2.f * across;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  if (best) setFocus(world, best);
}

// The old marker is destroyed while its pointer is still known, and the view scrolls before the
// new one is built.
void UiNavigator::setFocus(World& world, Selectable* w) {
  hideMarker(world);
  _focus = w;
  _focusObject = w ? &w->gameObject() : nullptr;
  if (!w) return;
  scrollIntoView(world, *w);
  showMarker(world);
}

void UiNavigator::showMarker(World& world) {
  Selectable* f = focused(world);
  if (!f || _marker) return;
  // A frame of four bars around the widget, drawn over it and never taking a tap.
  _marker = world.createObject("FocusMarker", &f->gameObject());
  auto* rt = _marker->addComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // The frame is stretched over the widget and follows its size: 100 wide gives 100 + 2 * 10 =
  // 120, ten out on each side.
  rt->sizeDelta = {2 * kMarkerMargin, 2 * kMarkerMargin};
  struct Bar {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  const float t = kMarkerThickness;
  const Bar bars[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, t}},
                      {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t}},
                      {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0}},
                      {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0}}};
  for (const Bar& b : bars) {
    GameObject* o = world.createObject(b.name, _marker);
    auto* br = o->addComponent<RectTransform>();
    br->anchorMin = b.anchorMin;
    br->anchorMax = b.anchorMax;
    br->pivot = b.pivot;
    br->sizeDelta = b.size;
    Image* img = o->addComponent<Image>();
    img->color = kMarkerColor;
    img->raycastTarget = false;
  }
}

void UiNavigator::hideMarker(World& world) {
  if (_marker && world.alive(_marker)) world.destroy(_marker);
  _marker = nullptr;
}

void UiNavigator::scrollIntoView(World& world, Selectable& w) {
  (void)world;
  ScrollRect* view = scrollViewAbove(&w.gameObject());
  if (!view || !view->content) return;
  auto* vr = view->gameObject().getComponent<RectTransform>();
  Canvas* canvas = vr ? vr->canvas() : nullptr;
  if (!canvas) return;
  const ScreenRect v = vr->screenRect(), r = rectOf(w);
  const float scale = canvas->scaleFactor(), margin = 12 * scale;
  float shift = 0;  // screen pixels the content moves up
  // At scale 1, a widget whose bottom is at 80 in a view starting at 100 gives 20 + 12 = 32 pixels
  // up. One that sticks out on both sides is aligned by its bottom edge.
  if (r.y < v.y) shift = v.y - r.y + margin;
  else if (r.y + r.h > v.y + v.h) shift = (v.y + v.h) - (r.y + r.h) - margin;
  if (shift == 0) return;
  if (view->vertical) view->content->anchoredPosition.y += shift / scale;
  if (view->verticalScrollbar) view->verticalScrollbar->setValue(view->verticalNormalizedPosition(), false);
}

}  // namespace cr
