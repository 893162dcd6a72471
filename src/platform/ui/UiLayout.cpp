#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"

namespace cr {

namespace {
struct Memo {
  std::unordered_map<const RectTransform*, ScreenRect> rects;
  std::unordered_map<const GameObject*, float> angles;      // wrapAngle180 of the local z angle
  std::unordered_map<const GameObject*, Canvas*> canvases;  // getComponentInParent<Canvas>
  std::unordered_map<const Canvas*, float> scales;
};
thread_local Memo* memo = nullptr;
thread_local int memoDepth = 0;

Canvas* canvasAbove(const GameObject& o) {
  if (!memo) return o.getComponentInParent<Canvas>();
  auto [it, added] = memo->canvases.try_emplace(&o, nullptr);
  if (added) it->second = o.getComponentInParent<Canvas>();
  return it->second;
}

float scaleOf(const Canvas& c) {
  if (!memo) return c.scaleFactor();
  auto [it, added] = memo->scales.try_emplace(&c, 0.f);
  if (added) it->second = c.scaleFactor();
  return it->second;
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
  if (memoDepth++ == 0) memo = new Memo;
}

ScreenRectMemo::~ScreenRectMemo() {
  if (--memoDepth == 0) {
    delete memo;
    memo = nullptr;
  }
}

static ScreenRect computeScreenRect(const RectTransform& rt);

ScreenRect RectTransform::screenRect() const {
  if (!memo) return computeScreenRect(*this);
  if (auto it = memo->rects.find(this); it != memo->rects.end()) return it->second;
  const ScreenRect r = computeScreenRect(*this);
  memo->rects.emplace(this, r);
  return r;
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

float RectTransform::screenRotation() const {
  float z = 0;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (!o->getComponent<RectTransform>()) break;
    if (!memo) {
      z += wrapAngle180(o->transform().localEulerAngles().z);
      continue;
    }
    auto [it, added] = memo->angles.try_emplace(o, 0.f);
    if (added) it->second = wrapAngle180(o->transform().localEulerAngles().z);
    z += it->second;
  }
  return z;
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
  ScreenRect r = screenRect();
  float rot = screenRotation();
  if (std::fabs(rot) > 1e-3f) {
    Vec2 c = pivotOnScreen();
    float a = -rot * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vec2 d = p - c;
    p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
  }
  return r.contains(p);
}

}  // namespace cr
