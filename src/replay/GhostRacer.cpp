/*
 * Puts a see-through copy of the player's car on a stored pose track and shows the time gap at
 * gates and at the finish. sceneStarting forgets the old scene's objects and arms _pending, and
 * the next beforeStarts uses that up by calling build once, which picks the replay and creates the
 * ghost and the label. afterUpdate then moves the ghost by the run timer and watches _store and
 * _timer for a new gate or the finish. A null _ghost is the sign that this scene has no race, and
 * it keeps afterUpdate from touching the other pointers.
 */
#include "replay/GhostRacer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "level/TimerManager.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progress/MainLevelManager.h"
#include "replay/GhostFiles.h"
#include "vehicle/CarController.h"

namespace cr {

namespace {
constexpr int kSortingOrder = 40;  // above the level's HUD, below panels opened over it
}

// Times of 61230 and 61654 ms differ by -424, and (424 + 5) / 10 gives 42, so the text is "-0.42".
// The sign comes from the difference before rounding.
std::string GhostRacer::splitText(int playerMs, int ghostMs) {
  const int diff = playerMs - ghostMs;
  const int hundredths = (std::abs(diff) + 5) / 10;  // rounded to the hundredth
  char b[32];
  std::snprintf(b, sizeof b, "%c%d.%02d", diff < 0 ? '-' : '+', hundredths / 100, hundredths % 100);
  return b;
}

void GhostRacer::sceneStarting(World&) {
  // The old scene's objects are gone with it.
  _ghost = nullptr;
  _canvas = nullptr;
  _label = nullptr;
  _timer = nullptr;
  _store = nullptr;
  _replay.reset();
  _pending = true;
}

void GhostRacer::beforeStarts(World& w) {
  if (!_pending) return;
  _pending = false;
  if (!build(w)) {
    _replay.reset();
    _ghost = nullptr;
  }
}

bool GhostRacer::build(World& w) {
  std::optional<Replay> chosen;
  // Swapped out ahead of the checks below, so an early return still leaves _next empty.
  chosen.swap(_next);  // one race, at this scene's start or never
  GameObject* player = w.find(names::Player);
  CarController* car = player ? player->getComponentInChildren<CarController>() : nullptr;
  GameObject* tm = w.find(names::TimerManager);
  _timer = tm ? tm->getComponent<TimerManager>() : nullptr;
  GameObject* sm = w.find(names::MainLevelManager);
  _store = sm ? sm->getComponent<MainLevelManager>() : nullptr;
  Preferences* prefs = w.services().prefs;
  if (!car || !_timer || !_store || !prefs) return false;
  if (_store->CheckpointUsed) return false;  // a run without a time races nobody
  const int mode = prefs->getInt(keys::GhostMode, 1);
  const std::string level = w.activeSceneName();
  // A chosen replay for another level is dropped here and the preference decides instead.
  if (chosen && chosen->level == level) _replay = std::move(chosen);
  else if (mode == 1 && !w.services().dataDir.empty())
    _replay = GhostFiles::read(GhostFiles::playerGhostPath(w.services().dataDir, level), true);
  else if (mode == 2 && w.assets())
    _replay = GhostFiles::read(GhostFiles::medalGhostPath(w.assets()->contentDir(), level), false);
  if (!_replay || _replay->level != level || _replay->poses.empty()) return false;

  // The ghost: each of the car's meshes where it sits on the car, drawn see-through.
  GameObject& body = car->gameObject();
  _ghost = w.createObject("Ghost");
  // World positions and rotations are taken back into the car's own frame. The parts hang directly
  // under the ghost, not in the car's hierarchy, so each needs its full lossy scale.
  const Quat inv = body.transform().rotation().inverse();
  for (MeshRenderer* src : body.getComponentsInChildren<MeshRenderer>()) {
    const Transform& t = src->gameObject().transform();
    GameObject* part = w.createObject(src->gameObject().name(), _ghost);
    part->transform().setLocalPosition(inv * (t.position() - body.transform().position()));
    part->transform().setLocalRotation(inv * t.rotation());
    part->transform().setLocalScale(t.lossyScale());
    auto* r = part->addComponent<MeshRenderer>();
    r->mesh = src->mesh;
    r->size = src->size;
    r->center = src->center;
    r->meshRotation = src->meshRotation;
    r->radius = src->radius;
    r->segments = src->segments;
    r->height = src->height;
    r->castShadows = false;
    r->receiveShadows = false;
    for (std::size_t i = 0; i < src->materialCount(); ++i) {
      r->setSharedMaterial(i, src->sharedMaterial(i));
      if (Material* m = r->material(i)) {
        m->color.a *= kOpacity;
        m->transparent = true;
      }
    }
  }
  _canvas = w.createObject("GhostSplit");
  _canvas->addComponent<Canvas>()->sortingOrder = kSortingOrder;
  _canvas->addComponent<RectTransform>();
  _label = uibuild::label(w, _canvas, "Split", uibuild::topStrip(200, 80), "", 64, kAhead);
  _label->gameObject().setActive(false);
  _lastGate = _store->LastCheckpointName;
  _finishShown = false;
  // Places the ghost at once instead of an update later. It needs the replay, timer, label and
  // _lastGate set, so it comes last.
  afterUpdate(w);
  return true;
}

// A gate that the replay has no split for leaves the label as it was.
void GhostRacer::showSplit(World& w, const std::string& gate, int playerMs) {
  for (const ReplaySplit& s : _replay->splits) {
    if (s.gate != gate) continue;
    _label->text = splitText(playerMs, s.ms);
    _label->color = playerMs <= s.ms ? kAhead : kBehind;
    _label->gameObject().setActive(true);
    _labelUntil = w.time().unscaledTime + kSplitSeconds;
    return;
  }
}

void GhostRacer::afterUpdate(World& w) {
  // build returns before creating the ghost when there is no timer, so a non-null _ghost also
  // means _timer was found; the order of these tests matters.
  if (!_ghost || !w.alive(_ghost) || !w.alive(&_timer->gameObject())) return;
  Vec3 p;
  Quat q;
  const double ms = double(_timer->Timer) * 1000.0;
  if (_replay->poseAt(ms, p, q)) {
    _ghost->transform().setPosition(p);
    _ghost->transform().setRotation(q);
  }
  // An emptied name is remembered but shows nothing, so reaching the same gate again counts as a
  // change.
  if (_store->LastCheckpointName != _lastGate) {
    _lastGate = _store->LastCheckpointName;
    if (!_lastGate.empty()) showSplit(w, _lastGate, int(std::floor(_timer->Timer * 1000.f)));
  }
  if (_timer->IsFinished && !_finishShown) {
    _finishShown = true;
    showSplit(w, "finish", int(std::floor(_timer->LapTime * 1000.f)));
  }
  if (_label->gameObject().activeSelf() && w.time().unscaledTime >= _labelUntil) _label->gameObject().setActive(false);
}

}  // namespace cr
