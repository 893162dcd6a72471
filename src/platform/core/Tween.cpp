/*
 * Keeps a list of running rotations and moves each one forward in afterUpdate, blending start and
 * target angles through an easing curve. Starting, replacing and cancelling only add entries or
 * mark them dead; afterUpdate is what erases them. Completion callbacks run last, once the list is
 * settled.
 */
#include "platform/core/Tween.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cr {

Ease easeByName(std::string_view n) {
  static const std::pair<const char*, Ease> names[] = {
      {"linear", Ease::Linear},           {"easeInQuad", Ease::InQuad},     {"easeOutQuad", Ease::OutQuad},
      {"easeInOutQuad", Ease::InOutQuad}, {"easeOutCubic", Ease::OutCubic}, {"easeInOutSine", Ease::InOutSine},
      {"easeOutQuint", Ease::OutQuint},   {"easeOutBack", Ease::OutBack},   {"easeOutElastic", Ease::OutElastic},
      {"easeOutBounce", Ease::OutBounce}};
  for (auto& [s, e] : names)
    if (n == s) return e;
  return Ease::Linear;
}

float applyEase(Ease e, float t) {
  // Frame steps overshoot the end, so a progress of 1.2 counts as 1.
  t = clampf(t, 0, 1);
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
    // Passes the target and comes back: t = 0.5 gives about 1.088.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    case Ease::OutElastic: {
      // At t = 1 the formula below would give about 1.0005, so the ends are returned exactly.
      if (t == 0 || t == 1) return t;
      const float c4 = (2 * kPi) / 3;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::OutBounce: {
      // Four parabolas; the later three shift t to their own low point. For t = 0.5, t becomes
      // about -0.045 and the result about 0.766.
      const float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) return t -= 1.5f / d1, n1 * t * t + 0.75f;
      if (t < 2.5f / d1) return t -= 2.25f / d1, n1 * t * t + 0.9375f;
      return t -= 2.625f / d1, n1 * t * t + 0.984375f;
    }
  }
  return t;
}

TweenId Tweens::rotateLocal(GameObject& obj, Vec3 to, float seconds, Ease ease, std::function<void()> onComplete,
                            bool realTime) {
  // The replaced rotation is dropped without its onComplete being called.
  for (auto& t : _tweens)
    if (t.obj == &obj) t.dead = true;
  Vec3 from = obj.transform().localEulerAngles();
  TweenId id = _next++;
  _tweens.push_back({id, &obj, from, to, std::max(0.f, seconds), 0, ease, realTime, std::move(onComplete)});
  return id;
}

void Tweens::cancel(TweenId id) {
  for (auto& t : _tweens)
    if (t.id == id) t.dead = true;
}
void Tweens::cancelAll(GameObject& obj) {
  for (auto& t : _tweens)
    if (t.obj == &obj) t.dead = true;
}
bool Tweens::running(TweenId id) const {
  for (auto& t : _tweens)
    if (t.id == id) return !t.dead;
  return false;
}

void Tweens::afterUpdate(World& world) {
  // Callbacks wait until after the loop because one that calls rotateLocal would grow _tweens and
  // could invalidate the reference t.
  std::vector<std::function<void()>> completed;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    Entry& t = _tweens[i];
    if (t.dead) continue;
    if (!world.alive(t.obj)) {
      t.dead = true;
      continue;
    }
    t.elapsed += t.realTime ? world.time().unscaledDeltaTime : world.time().deltaTime;
    // A zero duration skips the division and jumps straight to the target.
    float k = t.seconds > 0 ? applyEase(t.ease, t.elapsed / t.seconds) : 1.f;
    t.obj->transform().setLocalEulerAngles(lerp(t.from, t.to, k));
    if (t.elapsed >= t.seconds) {
      t.obj->transform().setLocalEulerAngles(t.to);
      t.dead = true;
      if (t.onComplete) completed.push_back(std::move(t.onComplete));
    }
  }
  _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](const Entry& e) { return e.dead; }), _tweens.end());
  for (auto& f : completed) f();
}

Tweens* tweensOf(World& world) {
  Tweens* t = world.system<Tweens>();
  if (!t) log::error("This world has no tween system");
  return t;
}

}  // namespace cr
