/*
 * Implements the object tree: poses relative to a parent, the links between parents and children,
 * and the attached components. World poses are computed on demand from the parent chain and kept
 * until a local write or a new parent drops them for the whole subtree. Changes to name, active
 * state, order, parent or components are reported to the World, which is asked for activation or
 * attachment work only when the object is live.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace cr {

Transform* Transform::parent() const {
  GameObject* p = _owner.parent();
  return p ? &p->transform() : nullptr;
}

// An unmarked node has nothing kept below it, so the walk stops there; repeated writes cost one
// walk until a pose is asked for again.
void Transform::forgetWorldPose() {
  if (!_chainClean) return;
  _chainClean = false;
  _rotationKept = _positionKept = _scaleKept = _inverseKept = false;
  for (GameObject* c : _owner._children) c->_transform.forgetWorldPose();
}
// Stops at the first ancestor already marked, since everything above it is marked too. Without
// these marks a later write to an ancestor would not reach this node and its kept pose would go
// stale.
void Transform::keepWorldPose() const {
  for (const Transform* t = this; t && !t->_chainClean; t = t->parent()) t->_chainClean = true;
}

Vec3 Transform::position() const {
  Transform* p = parent();
  if (!p) return _localPosition;
  if (!_positionKept) {
    _positionCache = p->transformPoint(_localPosition);
    _positionKept = true;
    keepWorldPose();
  }
  return _positionCache;
}
void Transform::setPosition(Vec3 pos) {
  Transform* p = parent();
  _localPosition = p ? p->inverseTransformPoint(pos) : pos;
  changed();
}
Quat Transform::rotation() const {
  Transform* p = parent();
  if (!p) return _localRotation;
  if (!_rotationKept) {
    _rotationCache = (p->rotation() * _localRotation).normalized();
    _rotationKept = true;
    keepWorldPose();
  }
  return _rotationCache;
}
Quat Transform::localInverse() const {
  if (!_localInverseKept) {
    _localInverseCache = _localRotation.inverse();
    _localInverseKept = true;
  }
  return _localInverseCache;
}
Quat Transform::inverseRotation() const {
  Transform* p = parent();
  if (!p) return localInverse();
  if (!_inverseKept) {
    _inverseCache = rotation().inverse();
    _inverseKept = true;
    keepWorldPose();
  }
  return _inverseCache;
}
void Transform::setRotation(Quat q) {
  Transform* p = parent();
  _localRotation = p ? (p->inverseRotation() * q).normalized() : q.normalized();
  changed();
}
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  if (!p) return _localScale;
  if (!_scaleKept) {
    // A component-wise product that ignores rotation, so under a rotated, unevenly scaled chain it
    // only approximates the true world scale.
    _scaleCache = scale(p->lossyScale(), _localScale);
    _scaleKept = true;
    keepWorldPose();
  }
  return _scaleCache;
}
Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, rotation, then translation, repeated by each parent up to the root;
  // inverseTransformPoint undoes them in the opposite order, starting at the root.
  Vec3 v = _localRotation * scale(local, _localScale) + _localPosition;
  Transform* p = parent();
  return p ? p->transformPoint(v) : v;
}
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Transform* p = parent();
  Vec3 v = p ? p->inverseTransformPoint(world) : world;
  v = localInverse() * (v - _localPosition);
  // An axis scaled to zero cannot be inverted; its coordinate becomes 0 instead of infinity or
  // NaN.
  auto div = [](float a, float s) { return s != 0 ? a / s : 0.f; };
  return {div(v.x, _localScale.x), div(v.y, _localScale.y), div(v.z, _localScale.z)};
}
void Transform::localToWorld(float m[16]) const {
  Vec3 s = lossyScale();
  Quat q = rotation();
  Vec3 p = position();
  Vec3 cx = q * Vec3{s.x, 0, 0}, cy = q * Vec3{0, s.y, 0}, cz = q * Vec3{0, 0, s.z};
  float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, p.x, p.y, p.z, 1};
  std::copy(v, v + 16, m);
}

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::setName(std::string n) {
  if (n == _name) return;
  _world.renamed(*this, _name, n);
  _name = std::move(n);
  _world.hierarchyChanged();  // look-ups by name see another tree
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (!o->_activeSelf) return false;
  return true;
}

bool GameObject::survivesLoads() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (o->_dontDestroyOnLoad) return true;
  return false;
}

void GameObject::setActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _world.hierarchyChanged();
  if (_live) _world.refreshActivation(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* c : _children)
    if (c->_name == name && !c->destroyed()) return c;
  return nullptr;
}

// An empty path gives this object and an unmatched part gives nullptr. A trailing slash is
// ignored, while a leading or doubled one looks for a child with an empty name.
GameObject* GameObject::findByPath(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    cur = cur->findChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == _parent || parent == this) return;
  for (GameObject* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // The world pose is read before the links change; afterwards the same calls would go through the
  // new parent.
  Vec3 pos = _transform.position();
  Quat rot = _transform.rotation();
  Vec3 sc = _transform.lossyScale();
  if (_parent) {
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  _world.hierarchyChanged();
  _transform.changed();  // another chain of parents: the kept world poses below here are stale
  if (keepWorldPose) {
    _transform.setPosition(pos);
    _transform.setRotation(rot);
    // Dividing by the new parent's scale restores the world scale: 3 under a parent of 2 gives
    // 1.5. Where the parent's axis is 0, the old world value is stored undivided.
    Vec3 ps = parent ? parent->_transform.lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float s) { return s != 0 ? a / s : a; };
    _transform.setLocalScale({div(sc.x, ps.x), div(sc.y, ps.y), div(sc.z, ps.z)});
  }
  if (_live) _world.refreshActivation(*this);
}

std::size_t GameObject::siblingIndex() const {
  if (!_parent) return 0;
  auto& sib = _parent->_children;
  return std::size_t(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::setSiblingIndex(std::size_t index) {
  if (!_parent) return;
  auto& sib = _parent->_children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index refers to the list without this object, and anything past the end means last: in a,
  // b, c, moving a to 1 gives b, a, c.
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + long(index), this);
  _world.hierarchyChanged();
}

Component* GameObject::attach(std::unique_ptr<Component> c, uint32_t hooks, std::string typeName) {
  // Owner, hooks and list entry are in place before the world hears of the component. An empty
  // typeName keeps the name it already has.
  c->_gameObject = this;
  c->_hooks = hooks;
  if (!typeName.empty()) c->_typeName = std::move(typeName);
  Component* raw = c.get();
  _components.push_back(std::move(c));
  _world.hierarchyChanged();
  if (_live) _world.componentAttached(*this, *raw);
  return raw;
}

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
  for (auto& c : _components)
    if (c->typeName() == typeName && !c->destroyed()) return c.get();
  return nullptr;
}

// Component members that need the world.
World& Component::world() const { return _gameObject->world(); }
void Component::setEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // _gameObject is null until attach, so before that only the flag changes.
  if (_gameObject && _gameObject->_live) world().componentEnabledChanged(*this);
}
RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(this, id); }
void Component::stopAllRoutines() { world().stopRoutinesOf(this); }

}  // namespace cr
