/*
 * Reads animation controllers from JSON and plays them on an object's hierarchy. The loader hands
 * out a controller only after its states, clips and keys pass the parser's checks, and playback
 * relies on those checks. Each update lets a transition change the state, advances the clock, then
 * samples the clip's curves and writes the values to their targets. State lookups are cached
 * against the controller alone, so code that changes the state name must also clear the resolved
 * controller.
 */
#include "platform/core/Animation.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

// Entries are added to what the controller already holds, and a failure leaves the part read so
// far in place, so the loader drops a controller that failed.
bool AnimatorController::parse(const nlohmann::json& j, std::string& error) {
  try {
    defaultState = j.value("default", std::string());
    for (auto& [name, s] : j.at("states").items())
      states[name] = {s.at("clip").get<std::string>(), s.value("loop", true), s.value("speed", 1.f)};
    if (j.contains("transitions"))
      for (auto& t : j["transitions"])
        transitions.push_back({t.value("from", std::string()), t.at("to").get<std::string>(),
                               t.at("when").get<std::string>(), t.value("is", true)});
    for (auto& [name, c] : j.at("clips").items()) {
      AnimationClip clip;
      // The floor keeps the fmod in apply from dividing by a zero length.
      clip.length = std::max(1e-3f, c.value("length", 1.f));
      for (auto& cv : c.at("curves")) {
        AnimationCurve curve{cv.value("path", std::string()), cv.at("property").get<std::string>(), {}};
        // A key is its time plus its values: 1 + 1 numbers for "active", 1 + 3 for the rest.
        std::size_t want = curve.property == "active" ? 2 : 4;
        if (curve.property == "active") curve.kind = AnimationCurve::Kind::Active;
        else if (curve.property == "localPosition") curve.kind = AnimationCurve::Kind::LocalPosition;
        else if (curve.property == "localEulerAngles") curve.kind = AnimationCurve::Kind::LocalEulerAngles;
        else if (curve.property == "localScale") curve.kind = AnimationCurve::Kind::LocalScale;
        else {
          error = "clip '" + name + "': unknown property '" + curve.property + "'";
          return false;
        }
        for (auto& k : cv.at("keys")) {
          auto key = k.get<std::vector<float>>();
          if (key.size() != want) {
            error = "clip '" + name + "': a key of '" + curve.property + "' needs " + std::to_string(want) + " numbers";
            return false;
          }
          curve.keys.push_back(std::move(key));
        }
        // Vectors compare element by element, so time decides first, and sample needs that order.
        // Keys at the same time end up ordered by their values, not as written.
        std::sort(curve.keys.begin(), curve.keys.end());
        if (curve.keys.empty()) {
          error = "clip '" + name + "': a curve without keys";
          return false;
        }
        clip.curves.push_back(std::move(curve));
      }
      clips[name] = std::move(clip);
    }
    // Checked once both maps are full; resolveState fetches the clip with at(), which would throw
    // on a missing name.
    for (auto& [n, s] : states)
      if (!clips.count(s.clip)) {
        error = "state '" + n + "' names a missing clip '" + s.clip + "'";
        return false;
      }
    if (!defaultState.empty() && !states.count(defaultState)) {
      error = "default state '" + defaultState + "' does not exist";
      return false;
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

std::unique_ptr<Asset> loadAnimatorController(AssetStore& store, const std::string& name) {
  std::string path = store.contentDir() + "/animations/" + name + ".json";
  std::ifstream in(path);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, a syntax error comes back as a discarded value, which must not reach
  // parse.
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  auto c = std::make_unique<AnimatorController>();
  std::string err = j.is_discarded() ? "malformed JSON" : "";
  if (err.empty()) c->parse(j, err);
  if (!err.empty()) {
    log::error(path + ": " + err);
    return nullptr;
  }
  return c;
}

void Animator::Play(const std::string& state) {
  if (!controller || !controller->states.count(state)) {
    log::error("Animator on '" + gameObject().name() + "' has no state '" + state + "'");
    return;
  }
  _state = state;
  _resolvedController = nullptr;
  _time = 0;
  apply();
}

void Animator::SetBool(const std::string& param, bool value) { _bools[param] = value; }
bool Animator::GetBool(const std::string& param) const {
  auto it = _bools.find(param);
  return it != _bools.end() && it->second;
}

void Animator::onEnable() {
  // Enabling again keeps the current state and its time; only an animator without a state takes
  // the default.
  if (_state.empty() && controller) {
    _state = controller->defaultState;
    _resolvedController = nullptr;
  }
}

bool Animator::resolveState() {
  // A failed lookup is remembered too: a state the controller lacks is not searched for again each
  // frame.
  if (_resolvedController == controller && controller) return _stateInfo != nullptr;
  _resolvedController = controller;
  _stateInfo = nullptr;
  _clip = nullptr;
  // The targets are indexed by the old clip's curves, so a new clip must find its own.
  _targetsRevision = 0;
  if (!controller) return false;
  auto st = controller->states.find(_state);
  if (st == controller->states.end()) return false;
  _stateInfo = &st->second;
  _clip = &controller->clips.at(st->second.clip);
  return true;
}

GameObject* Animator::curveTarget(std::size_t curve, const std::string& path) {
  if (path.empty()) return &gameObject();
  const uint64_t revision = world().hierarchyRevision();
  if (_targetsRevision != revision) {
    _targets.assign(_clip->curves.size(), nullptr);
    for (std::size_t i = 0; i < _targets.size(); ++i)
      if (!_clip->curves[i].path.empty()) _targets[i] = gameObject().findByPath(_clip->curves[i].path);
    _targetsRevision = revision;
  }
  GameObject* target = _targets[curve];
  // Destroying an object marks it without moving the revision, and a path does not pass through
  // a destroyed object: one on the way finds the path again.
  for (const GameObject* o = target; o && o != &gameObject(); o = o->parent())
    if (o->destroyed()) return _targets[curve] = gameObject().findByPath(path);
  return target;
}

void Animator::update() {
  if (!controller || _state.empty()) return;
  for (const AnimatorTransition& t : controller->transitions) {
    bool fromOk = t.from.empty() || t.from == "any" || t.from == _state;
    // The first match in file order wins, and only one transition is taken per update. A parameter
    // never set reads as false, so it satisfies "is": false.
    if (fromOk && t.to != _state && GetBool(t.param) == t.value) {
      _state = t.to;
      _resolvedController = nullptr;
      _time = 0;
      break;
    }
  }
  if (!resolveState()) return;
  // The clock is not wrapped here; apply folds it into the clip. A 0.02 s frame at speed 2 in a
  // state of speed 1.5 adds 0.06 s.
  _time += world().time().deltaTime * speed * _stateInfo->speed;
  apply();
}

// The curve's values at t into out (a key holds at most three values; linear between keys, or the
// key before t when stepped); the count of values.
static std::size_t sample(const AnimationCurve& c, float t, bool stepped, float (&out)[3]) {
  const auto& k = c.keys;
  auto copy = [&](const std::vector<float>& key) {
    const std::size_t n = std::min<std::size_t>(key.size() - 1, 3);
    for (std::size_t j = 0; j < n; ++j) out[j] = key[j + 1];
    return n;
  };
  if (t <= k.front()[0]) return copy(k.front());
  if (t >= k.back()[0]) return copy(k.back());
  // Finds the first key later than t. With 1 at 0 s and 1.2 at 0.3 s, t = 0.1 gives u = 1/3 and
  // about 1.067; stepped, it stays 1.
  for (std::size_t i = 1; i < k.size(); ++i)
    if (t < k[i][0]) {
      if (stepped) return copy(k[i - 1]);
      float span = k[i][0] - k[i - 1][0];
      float u = span > 0 ? (t - k[i - 1][0]) / span : 1;
      const std::size_t n = std::min<std::size_t>(k[i].size() - 1, 3);
      for (std::size_t j = 0; j < n; ++j) out[j] = lerpf(k[i - 1][j + 1], k[i][j + 1], u);
      return n;
    }
  return copy(k.back());
}

void Animator::apply() {
  if (!resolveState()) return;
  const AnimationClip& clip = *_clip;
  // With length 0.6, a time of 1.5 loops to 0.3, while a clip that does not loop holds at 0.6.
  float t = _stateInfo->loop ? std::fmod(_time, clip.length) : std::min(_time, clip.length);
  // fmod keeps the sign, so a loop played backwards at -0.1 of 0.6 becomes 0.5.
  if (t < 0) t += clip.length;
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationCurve& c = clip.curves[i];
    GameObject* target = curveTarget(i, c.path);
    if (!target) continue;
    float v[3] = {0, 0, 0};
    const bool active = c.kind == AnimationCurve::Kind::Active;
    sample(c, t, active, v);
    switch (c.kind) {
      case AnimationCurve::Kind::Active: target->setActive(v[0] > 0.5f); break;
      case AnimationCurve::Kind::LocalPosition: target->transform().setLocalPosition({v[0], v[1], v[2]}); break;
      case AnimationCurve::Kind::LocalEulerAngles: target->transform().setLocalEulerAngles({v[0], v[1], v[2]}); break;
      case AnimationCurve::Kind::LocalScale: target->transform().setLocalScale({v[0], v[1], v[2]}); break;
    }
  }
}

}  // namespace cr
