#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cr {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(_gen);
}
float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // The distribution excludes its upper bound, so the bound moves up one float to make
  // maxInclusive reachable; the min below catches a draw beyond it.
  std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.f));
  return std::min(d(_gen), maxInclusive);
}

World::World() = default;

World::~World() {
  // Systems may already be gone when the world is; whoever owns them calls clear() first.
  _systems.clear();
  clear();
}

void World::clear() {
  // Queuing the roots is enough, since destroyNow goes down into the children.
  for (GameObject* o : std::vector<GameObject*>(_order))
    if (!o->_parent && !o->_destroyed) destroy(o);
  flushDestroyed();
  _routines.clear();
}

void World::registerObject(GameObject* obj) {
  obj->_id = _nextObjectId++;
  _order.push_back(obj);
  _alive.insert(obj);
  _byName.emplace(obj->_name, obj);
}

// The hook of each per-stage list (World::_stageLists).
static uint32_t stageHook(int stage) {
  return stage == 0 ? kHookFixedUpdate : stage == 1 ? kHookUpdate : kHookLateUpdate;
}

template <class Index>
static void eraseName(Index& index, const std::string& name, GameObject* obj) {
  auto [b, e] = index.equal_range(name);
  for (auto it = b; it != e; ++it)
    if (it->second == obj) {
      index.erase(it);
      return;
    }
}

void World::renamed(GameObject& obj, const std::string& from, const std::string& to) {
  if (!_alive.count(&obj)) return;
  eraseName(_byName, from, &obj);
  _byName.emplace(to, &obj);
}

GameObject* World::createObject(std::string name, GameObject* parent) {
  GameObject* o = createDetached(std::move(name), parent);
  // createDetached stages what it makes. An object under a parent copies the parent's state
  // instead, so one added to a tree still being loaded stays hidden until bringToLife.
  o->_live = !parent || parent->_live;
  o->_staged = parent && parent->_staged;
  return o;
}

GameObject* World::createDetached(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  _objects.push_back(std::move(owned));
  registerObject(o);
  if (parent) {
    o->_parent = parent;
    parent->_children.push_back(o);
  }
  o->_staged = true;  // a loader's object: not findable until bringToLife
  ++_hierarchyRevision;
  return o;
}

void World::bringToLife(const std::vector<GameObject*>& roots) {
  ++_hierarchyRevision;  // the staged objects become findable
  // Everything becomes findable first, so awake can look up any object of the new tree.
  std::function<void(GameObject*)> setLive = [&](GameObject* o) {
    o->_live = true;
    o->_staged = false;
    for (GameObject* c : o->_children) setLive(c);
  };
  for (GameObject* r : roots) setLive(r);
  for (GameObject* r : roots)
    if (alive(r) && !r->destroyed()) refreshActivation(*r);
}

bool World::alive(const GameObject* obj) const { return obj && _alive.count(obj) && !obj->destroyed(); }

void World::refreshActivation(GameObject& obj) {
  bool parentActive = !obj._parent || obj._parent->activeInHierarchy();
  applyActivation(obj, parentActive);
}

void World::applyActivation(GameObject& obj, bool parentActive) {
  if (obj._destroyed || !obj._live) return;
  bool active = parentActive && obj._activeSelf && !obj._destroyPending;
  for (std::size_t i = 0; i < obj._components.size(); ++i) {
    Component* c = obj._components[i].get();
    if (c->_destroyed) continue;
    if (active) {
      if (!c->_awoken) {
        c->_awoken = true;
        _dispatch.push_back(c);
        for (int stage = 0; stage < 3; ++stage)
          if (c->_hooks & stageHook(stage)) _stageLists[stage].push_back(c);
        c->awake();
        if (!obj.activeInHierarchy() || obj.destroyed()) break;  // awake hid or destroyed it
      }
      if (c->_enabled && !c->_enabledState && !c->_destroyed) setEnabledState(*c, true);
      if (!obj.activeInHierarchy()) break;
    } else if (c->_enabledState) {
      setEnabledState(*c, false);
    }
  }
  if (!obj.activeInHierarchy()) {
    for (auto& c : obj._components) stopRoutinesOf(c.get());
    for (WorldSystem* s : _systems) s->objectDeactivated(obj);
  }
  std::vector<GameObject*> kids = obj._children;
  bool nowActive = obj.activeInHierarchy() && !obj.destroyed();
  for (GameObject* k : kids)
    if (_alive.count(k)) applyActivation(*k, nowActive);
}

void World::setEnabledState(Component& c, bool on) {
  c._enabledState = on;
  ++_activationRevision;
  ++_hierarchyRevision;
  if (on) {
    c.onEnable();
    if (!c._started && !c._startQueued) {
      c._startQueued = true;
      _startQueue.push_back(&c);
    }
  } else {
    c.onDisable();
  }
}

void World::componentAttached(GameObject& obj, Component& c) {
  (void)c;
  ++_hierarchyRevision;
  if (obj.activeInHierarchy()) refreshActivation(obj);
}

void World::componentEnabledChanged(Component& c) {
  GameObject& obj = c.gameObject();
  // A component that hasn't awoken, or whose object is hidden, needs nothing now: applyActivation
  // reads _enabled when the object is shown.
  if (!c._awoken || c._destroyed || !obj.activeInHierarchy()) return;
  if (c._enabled != c._enabledState) setEnabledState(c, c._enabled);
}

void World::runStarts() {
  // Components enabled during a start get theirs in the same pass.
  for (int guard = 0; !_startQueue.empty() && guard < 64; ++guard) {
    // Each pass takes the whole queue, and starts requested meanwhile form the next one. After 64
    // passes the rest stays queued for the next frame, so components that keep enabling others
    // can't hang this one.
    std::vector<Component*> q;
    q.swap(_startQueue);
    for (Component* c : q) {
      c->_startQueued = false;
      // A component disabled before its turn is skipped without being marked started. Its queued
      // flag is already cleared, so enabling it again queues it again.
      if (c->_destroyed || c->_started || !c->_enabledState) continue;
      c->_started = true;
      c->start();
    }
  }
}

void World::dropDestroyedFromDispatch() {
  auto gone = [](Component* c) { return c->_destroyed; };
  _dispatch.erase(std::remove_if(_dispatch.begin(), _dispatch.end(), gone), _dispatch.end());
  for (auto& list : _stageLists) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
  _dispatchDirty = false;
}

void World::dispatch(uint32_t hook) {
  if (_dispatchDirty) dropDestroyedFromDispatch();
  const int stage = hook == kHookFixedUpdate ? 0 : hook == kHookUpdate ? 1 : 2;
  const std::vector<Component*>& list = _stageLists[stage];
  const std::size_t n = list.size();  // components added during the loop wait a frame
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->_enabledState || !c->_started || c->_destroyed) continue;
    switch (hook) {
      case kHookFixedUpdate: c->fixedUpdate(); break;
      case kHookUpdate: c->update(); break;
      case kHookLateUpdate: c->lateUpdate(); break;
      default: break;
    }
  }
}

// --- routines

RoutineId World::startRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner || owner->_destroyed || !owner->gameObject().activeInHierarchy()) {
    log::error("Routine couldn't be started because the game object '" +
               (owner ? owner->gameObject().name() : std::string("?")) + "' is inactive");
    return 0;
  }
  return _routines.start(owner, std::move(routine), _time);
}

// --- destruction

void World::destroy(GameObject* obj, float delaySeconds) {
  if (!alive(obj)) return;
  if (delaySeconds > 0) {
    // The delay counts scaled time. With 2 seconds asked at time 10, the object goes in the first
    // flush at time 12 or later, and a timeScale of 0 holds it back.
    _delayed.push_back({obj, _time.time + delaySeconds});
    return;
  }
  obj->_destroyPending = true;
  _destroyQueue.push_back(obj);
}

void World::destroy(Component* c) {
  if (!c || c->_destroyed) return;
  _componentDestroyQueue.push_back(c);
}

void World::dontDestroyOnLoad(GameObject* obj) {
  if (!alive(obj)) return;
  // unloadScene tests only roots, so the mark goes on the top of the tree and keeps the whole
  // tree.
  GameObject* root = obj;
  while (root->_parent) root = root->_parent;
  root->_dontDestroyOnLoad = true;
}

void World::destroyNow(GameObject* obj) {
  if (obj->_destroyed) return;
  // onDisable runs top-down: a parent hears it before its children, which are still intact then.
  for (auto& c : obj->_components)
    if (c->_enabledState) setEnabledState(*c, false);
  for (auto& c : obj->_components) stopRoutinesOf(c.get());
  for (WorldSystem* s : _systems) s->objectDeactivated(*obj);
  std::vector<GameObject*> kids = obj->_children;
  for (GameObject* k : kids) destroyNow(k);
  for (auto& c : obj->_components) {
    if (c->_awoken && !c->_destroyed) c->onDestroy();
    c->_destroyed = true;
  }
  obj->_destroyed = true;
  _dispatchDirty = true;
  ++_hierarchyRevision;
}

void World::flushDestroyed() {
  for (auto it = _delayed.begin(); it != _delayed.end();) {
    if (_time.time >= it->due) {
      GameObject* o = it->obj;
      it = _delayed.erase(it);
      destroy(o);
    } else {
      ++it;
    }
  }
  for (int guard = 0; guard < 16 && (!_destroyQueue.empty() || !_componentDestroyQueue.empty()); ++guard) {
    std::vector<Component*> cq;
    cq.swap(_componentDestroyQueue);
    for (Component* c : cq) {
      if (c->_destroyed) continue;
      if (c->_enabledState) setEnabledState(*c, false);
      stopRoutinesOf(c);
      if (c->_awoken) c->onDestroy();
      c->_destroyed = true;
      _dispatchDirty = true;
      ++_hierarchyRevision;
    }
    std::vector<GameObject*> q;
    q.swap(_destroyQueue);
    for (GameObject* o : q) destroyNow(o);
  }
  if (!_dispatchDirty) return;
  // Free what is gone. Routines of destroyed owners were stopped above.
  _routines.compact();
  dropDestroyedFromDispatch();
  for (GameObject* o : _order) {
    if (!o->_destroyed) {
      auto& cs = o->_components;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->_destroyed; }), cs.end());
    }
  }
  _startQueue.erase(std::remove_if(_startQueue.begin(), _startQueue.end(), [](Component* c) { return c->_destroyed; }),
                    _startQueue.end());
  for (GameObject* o : _order)
    if (o->_destroyed && o->_parent && !o->_parent->_destroyed) {
      auto& sib = o->_parent->_children;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    }
  _order.erase(std::remove_if(_order.begin(), _order.end(),
                              [&](GameObject* o) {
                                if (o->_destroyed) {
                                  _alive.erase(o);
                                  eraseName(_byName, o->_name, o);
                                }
                                return o->_destroyed;
                              }),
               _order.end());
  _delayed.erase(std::remove_if(_delayed.begin(), _delayed.end(), [&](auto& d) { return !_alive.count(d.obj); }),
                 _delayed.end());
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return o->_destroyed; }),
                 _objects.end());
}

// --- look-ups

GameObject* World::find(std::string_view name) const {
  // The earliest created of the active objects of that name, as a scan in creation order finds.
  GameObject* best = nullptr;
  auto [b, e] = _byName.equal_range(name);
  for (auto it = b; it != e; ++it) {
    GameObject* o = it->second;
    if (o->_staged || o->destroyed() || !o->activeInHierarchy()) continue;
    if (!best || o->_id < best->_id) best = o;
  }
  return best;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (GameObject* o : _order)
    if (o->_tag == tag && !o->_staged && !o->destroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : _order)
    if (o->_tag == tag && !o->_staged && !o->destroyed() && o->activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (GameObject* o : _order)
    if (!o->_parent && !o->destroyed() && !o->_staged) out.push_back(o);
  return out;
}

void World::removeSystem(WorldSystem* s) {
  _systems.erase(std::remove(_systems.begin(), _systems.end(), s), _systems.end());
}

void World::setApplicationFocus(bool focused) {
  const std::size_t n = _dispatch.size();
  for (std::size_t i = 0; i < n; ++i)
    if (_dispatch[i]->_enabledState) _dispatch[i]->onApplicationFocus(focused);
}

// --- frame

void World::step(float realDt) {
  _time.unscaledDeltaTime = realDt;
  _time.unscaledTime += realDt;
  _time.deltaTime = std::min(realDt, _time.maximumDeltaTime) * std::max(0.f, _time.timeScale);
  _time.time += _time.deltaTime;
  ++_time.frameCount;

  // A world nobody reads input from has none: applying no events would change nothing.
  if (_input) _input->beginFrame(*this);
  for (WorldSystem* s : _systems) s->beforeStarts(*this);
  runStarts();

  // Physics steps on scaled time; a long frame runs several, never more than maximumDeltaTime.
  _fixedAccumulator += _time.deltaTime;
  const float frameDelta = _time.deltaTime;
  const float fdt = std::max(1e-4f, _time.fixedDeltaTime);
  while (_fixedAccumulator >= fdt * 0.9999) {
    _fixedAccumulator -= fdt;
    _time.inFixedStep = true;
    _time.deltaTime = fdt;
    _time.fixedTime += fdt;
    dispatch(kHookFixedUpdate);
    for (WorldSystem* s : _systems) s->fixedStep(*this, fdt);
    _time.inFixedStep = false;
  }
  _time.deltaTime = frameDelta;

  dispatch(kHookUpdate);
  _routines.resume(false, _time);
  for (WorldSystem* s : _systems) s->afterUpdate(*this);
  dispatch(kHookLateUpdate);
  for (WorldSystem* s : _systems) s->afterLateUpdate(*this);
  _routines.resume(true, _time);
  flushDestroyed();
  if (_scenes.pending()) loadSceneNow(_scenes.takePending());
}

// --- scenes

void World::discardStaged(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots)
    if (alive(r)) {
      r->_destroyPending = true;
      _destroyQueue.push_back(r);
    }
  // These components never awoke, so they go without onDisable or onDestroy.
  flushDestroyed();
}

void World::sceneStarting() {
  for (WorldSystem* s : _systems) s->sceneStarting(*this);
}

void World::unloadScene() {
  // Systems hear of the unload while the old objects are still intact.
  for (WorldSystem* s : _systems) s->sceneUnloading(*this);
  // The new objects stay staged (not findable) while the old scene gets its last calls.
  for (GameObject* o : std::vector<GameObject*>(_order))
    if (!o->_parent && !o->survivesLoads() && !o->_staged && !o->destroyed()) destroy(o);
  // Flushing here finishes the old scene's last calls before load brings the new one to life.
  flushDestroyed();
}

}  // namespace cr
