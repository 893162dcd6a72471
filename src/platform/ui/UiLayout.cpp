#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"

namespace cr {

namespace {
// Answers by object address for one memo's lifetime: open addressing in one array that is kept
// (and only wiped) from one raycast to the next, so a pass over a few hundred widgets allocates
// nothing.
template <class K, class V>
class AddressMemo {
 public:
  // The answer for key, computed by compute() the first time it is asked (compute may ask this
  // memo for other keys).
  template <class F>
  V get(const K* key, F compute) {
    if (const Slot* s = find(key)) return s->value;
    const V v = compute();
    insert(key, v);
    return v;
  }
  void clear() {
    for (std::size_t i : _taken) _slots[i].key = nullptr;
    _taken.clear();
    _used = 0;
  }

 private:
  struct Slot {
    const K* key = nullptr;
    V value{};
  };
  std::size_t home(const K* key) const {
    return std::size_t((reinterpret_cast<std::uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull) & (_slots.size() - 1);
  }
  const Slot* find(const K* key) const {
    if (_slots.empty()) return nullptr;
    for (std::size_t i = home(key);; i = (i + 1) & (_slots.size() - 1)) {
      if (_slots[i].key == key) return &_slots[i];
      if (!_slots[i].key) return nullptr;
    }
  }
  void insert(const K* key, V v) {
    if (2 * (_used + 1) > _slots.size()) grow();
    std::size_t i = home(key);
    while (_slots[i].key) i = (i + 1) & (_slots.size() - 1);
    _slots[i] = {key, v};
    _taken.push_back(i);
    ++_used;
  }
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(256, 2 * _slots.size()));
    old.swap(_slots);
    _taken.clear();
    _used = 0;
    for (const Slot& s : old)
      if (s.key) insert(s.key, s.value);
  }
  std::vector<Slot> _slots;  // size a power of two, at most half full
  std::size_t _used = 0;
  std::vector<std::size_t> _taken;  // the slots in use, so a wipe touches only those
};

struct Memo {
  AddressMemo<RectTransform, ScreenRect> rects;
  AddressMemo<GameObject, float> angles;      // wrapAngle180 of the local z angle
  AddressMemo<GameObject, bool> flat;         // every angle screenRotation() sums from here is 0
  AddressMemo<GameObject, Canvas*> canvases;  // getComponentInParent<Canvas>
  AddressMemo<Canvas, float> scales;
  void clear() {
    rects.clear();
    angles.clear();
    flat.clear();
    canvases.clear();
    scales.clear();
  }
};
thread_local Memo* memo = nullptr;  // the one in use while a ScreenRectMemo lives
thread_local int memoDepth = 0;

Canvas* canvasAbove(const GameObject& o) {
  if (!memo) return o.getComponentInParent<Canvas>();
  // getComponentInParent one step at a time, so each parent's answer is the memo's too.
  return memo->canvases.get(&o, [&] {
    if (Canvas* c = o.getComponent<Canvas>()) return c;
    return o.parent() ? canvasAbove(*o.parent()) : nullptr;
  });
}

float scaleOf(const Canvas& c) {
  if (!memo) return c.scaleFactor();
  return memo->scales.get(&c, [&] { return c.scaleFactor(); });
}

// Input scripts point at "@Name" through this: the centre of the named object's rectangle.
[[maybe_unused]] const bool kScriptTargetsInstalled = [] {
  setScriptTargetLocator([](World& world, const std::string& name) -> std::optional<Vec2> {
    GameObject* o = world.find(name);
    RectTransform* rt = o ? o->getComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    return rt->screenRect().center();
  });
  return true;
}();
}  // namespace

float Canvas::scaleFactor() const {
  const ScreenInfo& s = const_cast<World&>(world()).screen();
  const float sw = float(s.width) / referenceResolution.x;
  const float sh = float(s.height) / referenceResolution.y;
  // Blending logarithms makes the mix geometric: a 2560x1080 window gives 1.33 and 1, blended to
  // about 1.15, which the min below cuts to 1.
  const float blended = std::exp2(lerpf(std::log2(sw), std::log2(sh), matchWidthOrHeight));
  // Never larger than the scale at which the whole reference layout fits the screen: on a 21:9 or
  // 4:3 window the blend alone would push panels laid out to the reference's edges off screen.
  return std::min(blended, std::min(sw, sh));
}

ScreenRect Canvas::screenRect() const {
  const ScreenInfo& s = const_cast<World&>(world()).screen();
  return {0, 0, float(s.width), float(s.height)};
}

Canvas* RectTransform::canvas() const { return canvasAbove(gameObject()); }

static ScreenRect parentRect(const RectTransform& rt, float& scale) {
  GameObject* p = rt.gameObject().parent();
  RectTransform* prt = p ? p->getComponentInParent<RectTransform>() : nullptr;
  Canvas* c = rt.canvas();
  scale = c ? scaleOf(*c) : 1.f;
  if (prt && (!c || canvasAbove(prt->gameObject()) == c) && &prt->gameObject() != &rt.gameObject()) {
    // A canvas object's own RectTransform is the whole screen.
    if (prt->gameObject().getComponent<Canvas>()) return c ? c->screenRect() : ScreenRect{};
    return prt->screenRect();
  }
  if (c) return c->screenRect();
  const ScreenInfo& s = const_cast<World&>(rt.world()).screen();
  return {0, 0, float(s.width), float(s.height)};
}

ScreenRectMemo::ScreenRectMemo() {
  // The memo's storage stays for the next pass; its answers are wiped when a new pass begins.
  thread_local Memo kept;
  if (memoDepth++ == 0) {
    kept.clear();
    memo = &kept;
  }
}

ScreenRectMemo::~ScreenRectMemo() {
  if (--memoDepth == 0) memo = nullptr;
}

static ScreenRect computeScreenRect(const RectTransform& rt);

ScreenRect RectTransform::screenRect() const {
  if (!memo) return computeScreenRect(*this);
  return memo->rects.get(this, [this] { return computeScreenRect(*this); });
}

static ScreenRect computeScreenRect(const RectTransform& self) {
  if (self.gameObject().getComponent<Canvas>()) return self.gameObject().getComponent<Canvas>()->screenRect();
  const Vec2 anchorMin = self.anchorMin, anchorMax = self.anchorMax, pivot = self.pivot;
  const Vec2 sizeDelta = self.sizeDelta, anchoredPosition = self.anchoredPosition;
  float scale = 1;
  ScreenRect pr = parentRect(self, scale);
  float ax0 = pr.x + pr.w * anchorMin.x, ax1 = pr.x + pr.w * anchorMax.x;
  float ay0 = pr.y + pr.h * anchorMin.y, ay1 = pr.y + pr.h * anchorMax.y;
  Vec3 ls = self.transform().localScale();
  float w = ((ax1 - ax0) + sizeDelta.x * scale) * ls.x;
  float h = ((ay1 - ay0) + sizeDelta.y * scale) * ls.y;
  float px = lerpf(ax0, ax1, pivot.x) + anchoredPosition.x * scale;
  float py = lerpf(ay0, ay1, pivot.y) + anchoredPosition.y * scale;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::pivotOnScreen() const {
  ScreenRect r = screenRect();
  return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

Vec2 RectTransform::rectSize() const {
  float scale = 1;
  ScreenRect pr = parentRect(*this, scale);
  float s = scale > 0 ? scale : 1;
  return {(pr.w * (anchorMax.x - anchorMin.x)) / s + sizeDelta.x,
          (pr.h * (anchorMax.y - anchorMin.y)) / s + sizeDelta.y};
}

// wrapAngle180 of an object's local Z angle. Most widgets share one rotation (none), so the last
// answer is given again for the same quaternion, compared bit for bit.
static float localZAngle(const GameObject& o) {
  const Quat q = o.transform().localRotation();
  const uint32_t bits[4] = {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                            std::bit_cast<uint32_t>(q.w)};
  struct Last {
    uint32_t bits[4] = {};
    float angle = 0;
    bool valid = false;
  };
  thread_local Last last;
  if (!last.valid || !std::equal(bits, bits + 4, last.bits)) {
    std::copy(bits, bits + 4, last.bits);
    last.angle = wrapAngle180(q.eulerAngles().z);
    last.valid = true;
  }
  return last.angle;
}

// Whether every angle screenRotation() would add up from o (o's own, then its parents' up to the
// first object without a RectTransform) is zero. Then the sum is +0 whatever the order, which
// lets a memo answer for the whole chain from the parent's answer.
static bool flatChain(const GameObject* o) {
  if (!o || !o->getComponent<RectTransform>()) return true;
  return memo->flat.get(
      o, [o] { return memo->angles.get(o, [o] { return localZAngle(*o); }) == 0 && flatChain(o->parent()); });
}

float RectTransform::screenRotation() const {
  if (memo && flatChain(&gameObject())) return 0.f;
  float z = 0;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (!o->getComponent<RectTransform>()) break;
    if (!memo) {
      z += localZAngle(*o);
      continue;
    }
    z += memo->angles.get(o, [o] { return localZAngle(*o); });
  }
  return z;
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
  ScreenRect r = screenRect();
  float rot = screenRotation();
  if (std::fabs(rot) > 1e-3f) {
    Vec2 c = pivotOnScreen();
    // Turns the point back instead of turning the rectangle: for a 100x20 widget rotated by 90
    // degrees, a point 40 above the pivot becomes one 40 to its right, which is inside.
    float a = -rot * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vec2 d = p - c;
    p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
  }
  return r.contains(p);
}

}  // namespace cr
