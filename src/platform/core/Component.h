#pragma once
// Base of every behaviour attached to a scene object. The world calls the hooks at fixed moments:
//   awake        once, when its object is first active in the hierarchy (creation)
//   onEnable     each time it becomes active and enabled
//   start        once, before its first frame (after every awake of the scene it was loaded with)
//   fixedUpdate  each physics step (before the physics world steps)
//   update       each frame; lateUpdate after every update of the frame
//   onDisable    when it stops being active and enabled (disabled, object hidden, destroyed, unloaded)
//   onDestroy    once, when destroyed (only if it was awoken)
// Physics events arrive after each step; pointer events come from the event system.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Routine.h"

namespace cr {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PointerEvent;

// Bits telling the world which per-frame hooks a component type overrides, so dispatch skips the
// rest. Filled in by makeComponent<T>() / GameObject::addComponent<T>().
enum ComponentHook : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  World& world() const;
  // The registered type name ("CarController"); empty for unregistered engine-internal types.
  const std::string& typeName() const { return _typeName; }

  bool enabled() const { return _enabled; }
  void setEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return _enabledState; }
  bool destroyed() const { return _destroyed; }

  // Timed routines owned by this component: they stop when its object is hidden or destroyed.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Physics events (delivered after the step): the other collider.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  // Pointer events routed to this component's object by the event system.
  virtual void onPointerDown(PointerEvent&) {}
  virtual void onPointerUp(PointerEvent&) {}
  virtual void onPointerClick(PointerEvent&) {}
  virtual void onPointerEnter(PointerEvent&) {}
  virtual void onPointerExit(PointerEvent&) {}
  virtual void onBeginDrag(PointerEvent&) {}
  virtual void onDrag(PointerEvent&) {}
  virtual void onEndDrag(PointerEvent&) {}
  // Whether this component wants pointer events at all (the event system asks once per target).
  virtual bool receivesPointerEvents() const { return false; }
  // Whether it takes drags (a slider, a scroll view, the steering wheel): a drag that starts on an
  // object without one goes to its nearest parent that has one.
  virtual bool handlesDrag() const { return false; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* _gameObject = nullptr;
  std::string _typeName;
  uint32_t _hooks = 0;
  bool _enabled = true;        // own flag
  bool _enabledState = false;  // onEnable called and onDisable not yet
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyed = false;
};

template <class T>
constexpr uint32_t hookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  return m;
}

// dynamic_cast<T*>(c), remembered per dynamic type: whether a component is a T depends only on its
// dynamic type, and the look-ups by type (getComponent, findObjectsOfType) ask it of every
// component they pass, every frame. A miss or a clash of two types in one slot asks dynamic_cast.
template <class T>
T* componentCast(Component* c) {
  struct Entry {
    const std::type_info* type = nullptr;
    bool isT = false;
  };
  static thread_local std::array<Entry, 64> memo{};
  const std::type_info* type = &typeid(*c);
  const auto bits = reinterpret_cast<std::uintptr_t>(type);
  Entry& e = memo[((bits >> 3) * 0x9E3779B97F4A7C15ull) >> 58];
  if (e.type == type) {
    if (!e.isT) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  T* t = dynamic_cast<T*>(c);
  e = {type, t != nullptr};
  return t;
}

}  // namespace cr
