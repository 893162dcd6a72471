#pragma once
// Scene objects: a named, tagged node with a transform, ordered children and components.
// Objects are owned by their World; pointers stay valid until the end of the frame in which the
// object is destroyed (destruction is deferred), so holding a pointer across frames needs care:
// use World::alive() or look the object up again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}

  GameObject& gameObject() const { return _owner; }
  Transform* parent() const;

  Vec3 localPosition() const { return _localPosition; }
  void setLocalPosition(Vec3 p) {
    _localPosition = p;
    changed();
  }
  Quat localRotation() const { return _localRotation; }
  void setLocalRotation(Quat q) {
    _localRotation = q.normalized();
    changed();
  }
  Vec3 localScale() const { return _localScale; }
  void setLocalScale(Vec3 s) {
    _localScale = s;
    changed();
  }
  Vec3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) {
    _localRotation = Quat::euler(e);
    changed();
  }
  // Moves whenever a local pose of any object on this thread is written or an object changes
  // parent: a world pose computed from the parent chain stays true while this has not moved.
  static uint64_t poseRevision() { return _poseRevision; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  Quat inverseRotation() const;  // rotation().inverse(), kept like rotation()
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return inverseRotation() * world; }
  // Rotates by Euler degrees about the local axes.
  void rotate(Vec3 eulerDegrees) { setLocalRotation(_localRotation * Quat::euler(eulerDegrees)); }
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // Column-major 4x4 local-to-world matrix.
  void localToWorld(float out[16]) const;

 private:
  friend class GameObject;
  // A local pose of this object was written or it changed parent: its world pose and those of
  // everything below it are computed again when next asked.
  void changed() {
    ++_poseRevision;
    _localInverseKept = false;
    if (_chainClean) forgetWorldPose();
  }
  void forgetWorldPose();
  void keepWorldPose() const;
  Quat localInverse() const;  // _localRotation.inverse(), kept until a local write

  GameObject& _owner;
  Vec3 _localPosition;
  Quat _localRotation;
  Vec3 _localScale{1, 1, 1};
  // World pose as last computed, each part kept until a local pose on the way up to the root is
  // written or the chain of parents changes (the game asks the same poses many times between two
  // writes). Each value is the one the walk up the parents gives, computed the same way.
  // _chainClean false means no part is kept here nor anywhere below; so a write stops walking down
  // where it finds it false, and keeping a part sets it on the way up to the root.
  mutable Quat _rotationCache, _inverseCache, _localInverseCache;
  mutable Vec3 _positionCache, _scaleCache;
  mutable bool _chainClean = false;
  mutable bool _rotationKept = false, _positionKept = false, _scaleKept = false, _inverseKept = false;
  mutable bool _localInverseKept = false;
  static inline thread_local uint64_t _poseRevision = 1;
};

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return _world; }
  const std::string& name() const { return _name; }
  void setName(std::string n);
  const std::string& tag() const { return _tag; }
  void setTag(std::string t) { _tag = std::move(t); }
  bool compareTag(std::string_view t) const { return _tag == t; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  // Show or hide: components get onEnable/onDisable and routines stop when hidden.
  void setActive(bool active);
  bool destroyed() const { return _destroyPending || _destroyed; }
  bool survivesLoads() const;  // marked itself or under a marked root

  GameObject* parent() const { return _parent; }
  const std::vector<GameObject*>& children() const { return _children; }
  GameObject* child(std::size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
  // Direct child by name (first match), or nullptr.
  GameObject* findChild(std::string_view name) const;
  // Path of child names separated by '/', from this object.
  GameObject* findByPath(std::string_view path) const;
  // keepWorldPose: the world pose stays and the local pose is recomputed; otherwise the local pose
  // stays and the world pose follows the new parent.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), hookMaskOf<T>());
    return raw;
  }
  Component* attach(std::unique_ptr<Component> c, uint32_t hooks, std::string typeName = {});
  template <class T>
  T* getComponent() const {
    for (auto& c : _components)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // Depth first in hierarchy order, this object first. Inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* ch : _children)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object or its nearest parent carrying a T.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  Component* getComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (GameObject* ch : _children) ch->collectInChildren<T>(out, includeInactive);
  }

  World& _world;
  std::string _name;
  std::string _tag = "Untagged";
  Transform _transform{*this};
  bool _activeSelf = true;
  bool _live = false;            // part of the running world (lifecycle calls happen)
  bool _destroyPending = false;  // destroy() called; gone at the end of the frame
  bool _destroyed = false;
  bool _dontDestroyOnLoad = false;
  bool _staged = false;  // built by a scene load that has not replaced the current scene yet
  GameObject* _parent = nullptr;
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  uint64_t _id = 0;  // creation order, for stable iteration
};

inline Transform& Component::transform() const { return _gameObject->transform(); }

}  // namespace cr
