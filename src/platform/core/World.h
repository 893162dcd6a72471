#pragma once
// The world: every scene object, the frame loop that calls components, time, timed routines,
// scene loading and the device services components reach. It is the one place a component talks
// to: routines are kept by its RoutineScheduler and scenes by its SceneManager, behind it.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace cr {

class Preferences;
class Clock;
class Culture;
class Network;
class Device;
class GameServices;
class AdService;
class Input;
class ComponentRegistry;
class AssetStore;
class EventSystem;

// Device services; the world does not own them. Every pointer is set by whoever builds the world
// (the app, or a test fixture replacing what it needs).
struct Services {
  Preferences* prefs = nullptr;
  Clock* clock = nullptr;
  const Culture* culture = nullptr;
  Network* network = nullptr;
  Device* device = nullptr;
  GameServices* gameServices = nullptr;
  AdService* ads = nullptr;  // none: no ad can be shown
  std::string dataDir;       // the app's private data folder, no trailing slash
};

// Engine parts that hook into the frame (physics, animation, rendering, audio, UI).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void beforeStarts(World&) {}             // frame begin, after input
  virtual void fixedStep(World&, float /*dt*/) {}  // after the components' fixedUpdate
  virtual void afterUpdate(World&) {}              // after update and routines, before lateUpdate
  virtual void afterLateUpdate(World&) {}          // rendering
  virtual void objectDeactivated(GameObject&) {}   // hidden or about to be destroyed
  virtual void sceneUnloading(World&) {}
  // A scene load has built the new objects and removed the old scene; the new scene is the active
  // one and none of its components has run yet.
  virtual void sceneStarting(World&) {}
};

// Uniform draws from the run's seed.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : _gen(seed) {}
  void seed(uint64_t s) { _gen.seed(s); }
  int range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
  float range(float minInclusive, float maxInclusive);
  float value() { return range(0.f, 1.f); }

 private:
  std::mt19937_64 _gen;
};

struct ScreenInfo {
  int width = 1920;
  int height = 1080;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects
  // A new empty object, active, live at once (components added later awake at once).
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // Objects built by a loader: not live until activate() brings the whole tree to life.
  GameObject* createDetached(std::string name, GameObject* parent);
  // Brings a detached tree to life: awake and onEnable in hierarchy order, start queued.
  void bringToLife(const std::vector<GameObject*>& roots);
  void destroy(GameObject* obj, float delaySeconds = 0);
  void destroy(Component* c);
  void dontDestroyOnLoad(GameObject* obj);
  // Disables and destroys every object now (shutdown), survivors included.
  void clear();
  bool alive(const GameObject* obj) const;
  // Moves whenever a component starts or stops being active and enabled (enable, disable, show,
  // hide, destroy): a system that keeps lists of components rescans them only when it moved.
  uint64_t activationRevision() const { return _activationRevision; }
  // Moves whenever the tree may have changed: an object created, destroyed, shown, hidden,
  // reparented or reordered, a component attached, destroyed, enabled or disabled. Whoever keeps
  // the result of a walk of the tree (the colliders under a pivot) walks it again only when this moved.
  uint64_t hierarchyRevision() const { return _hierarchyRevision; }

  // Active objects by name (surviving ones included); nullptr if none.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  std::vector<GameObject*> roots() const;
  const std::vector<GameObject*>& allObjects() const { return _order; }
  // Every component of type T, inactive objects included when asked.
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* o : _order) {
      if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto& c : o->components())
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    auto v = findObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }

  // --- frame
  // One frame: input, starts, fixed steps, updates, routines, late updates, end of frame,
  // destruction, scene load. realDt is real seconds since the last frame.
  void step(float realDt);
  Time& time() { return _time; }
  // Game seconds waiting for the next physics step (replays start a run from the same value).
  double fixedAccumulator() const { return _fixedAccumulator; }
  void setFixedAccumulator(double seconds) { _fixedAccumulator = seconds; }
  const Time& time() const { return _time; }
  void addSystem(WorldSystem* s) { _systems.push_back(s); }
  void removeSystem(WorldSystem* s);
  template <class T>
  T* system() const {
    for (auto* s : _systems)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  // Focus of the app window (pause on focus loss).
  void setApplicationFocus(bool focused);

  // --- scenes
  void setBuildOrder(std::vector<std::string> names) { _scenes.setBuildOrder(std::move(names)); }
  const std::vector<std::string>& buildOrder() const { return _scenes.buildOrder(); }
  int buildIndexOf(std::string_view name) const { return _scenes.buildIndexOf(name); }
  // Loader of a scene by name: builds its objects detached and returns the roots; false on error
  // with the reasons, one a line. Installed by the app (data scenes) or tests.
  using SceneLoader = SceneManager::Loader;
  void setSceneLoader(SceneLoader loader) { _scenes.setLoader(std::move(loader)); }
  // Deferred to the end of the frame. Unknown names and indices log one line and change nothing.
  void loadScene(const std::string& name) { _scenes.request(name); }
  void loadScene(int buildIndex) { _scenes.request(buildIndex); }
  // Immediate load (start-up and tests); returns false and keeps the current scene on failure.
  bool loadSceneNow(const std::string& name) { return _scenes.load(*this, name); }
  const std::string& activeSceneName() const { return _scenes.activeName(); }
  int activeSceneBuildIndex() const { return _scenes.buildIndexOf(_scenes.activeName()); }
  bool sceneLoadPending() const { return _scenes.pending(); }
  // Called after each scene load (prefs flush, tests).
  std::function<void(World&)> onSceneLoaded;

  // --- services
  Services& services() { return _services; }
  Random& random() { return _random; }
  // The frame's input, made on first use. The input module defines this (Input.cpp): it owns the
  // type, and only code that includes Input.h can use the result.
  Input& input();
  ScreenInfo& screen() { return _screen; }
  AssetStore* assets() const { return _assets; }
  void setAssets(AssetStore* a) { _assets = a; }

  // --- routines (used by Component)
  RoutineId startRoutine(Component* owner, Routine routine);
  void stopRoutine(Component* owner, RoutineId id) { _routines.stop(owner, id); }
  void stopRoutinesOf(Component* owner) { _routines.stopAllOf(owner); }
  std::size_t routineCount() const { return _routines.count(); }

  // Internal: lifecycle plumbing called by GameObject and Component.
  void refreshActivation(GameObject& obj);
  void componentAttached(GameObject& obj, Component& c);
  void componentEnabledChanged(Component& c);
  void renamed(GameObject& obj, const std::string& from, const std::string& to);
  void hierarchyChanged() { ++_hierarchyRevision; }

 private:
  friend class SceneManager;
  struct DelayedDestroy {
    GameObject* obj;
    double due;
  };

  void applyActivation(GameObject& obj, bool parentActive);
  void setEnabledState(Component& c, bool on);
  void runStarts();
  void dispatch(uint32_t hook);
  void dropDestroyedFromDispatch();
  void flushDestroyed();
  void destroyNow(GameObject* obj);
  void registerObject(GameObject* obj);
  // Scene loads (SceneManager): drops the objects of a load that failed; gives the old scene its
  // last calls and destroys every root that does not survive loads (the staged new scene stays).
  void discardStaged(const std::vector<GameObject*>& roots);
  void unloadScene();
  void sceneStarting();

  std::vector<std::unique_ptr<GameObject>> _objects;  // owners, any order
  std::unordered_set<const GameObject*> _alive;
  // Hashes a name as std::hash<std::string> does, also given as a view: find() looks up without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameIndex = std::unordered_multimap<std::string, GameObject*, NameHash, std::equal_to<>>;
  NameIndex _byName;                  // look-up by name without a scan
  std::vector<GameObject*> _order;    // creation order
  std::vector<Component*> _dispatch;  // awoken components, in awake order
  // The components of _dispatch that override fixedUpdate, update, lateUpdate (one list each, in
  // the same order): a frame visits only those with something to run at that stage.
  std::vector<Component*> _stageLists[3];
  bool _dispatchDirty = false;
  std::vector<Component*> _startQueue;
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<DelayedDestroy> _delayed;
  RoutineScheduler _routines;
  uint64_t _nextObjectId = 1;
  uint64_t _activationRevision = 1;
  uint64_t _hierarchyRevision = 1;
  double _fixedAccumulator = 0;
  Time _time;
  std::vector<WorldSystem*> _systems;
  SceneManager _scenes;
  Services _services;
  Random _random;
  std::unique_ptr<FrameInput> _input;  // an Input once input() was first called
  ScreenInfo _screen;
  AssetStore* _assets = nullptr;
};

}  // namespace cr
