// The backend-independent side of the physics components: stored state, forwarding to the
// simulation, friction curves, and the scene queries' entry points.
#include "platform/physics/Physics.h"

#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/gfx/MeshPrimitives.h"

namespace cr {

namespace {
// Null when the world has no physics system, so each caller tests the result before using it.
PhysicsWorld* physicsOf(World& w) { return w.system<PhysicsWorld>(); }
}  // namespace

// ---- Rigidbody ----------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return _handle ? _handle->velocity() : _velocity; }
void Rigidbody::setVelocity(Vec3 v) {
  // While a handle exists the write goes only to the simulation, and _velocity keeps its older
  // value until onDisable copies the live one back.
  if (_handle) _handle->setVelocity(v);
  else _velocity = v;
}
Vec3 Rigidbody::angularVelocity() const { return _handle ? _handle->angularVelocity() : _angularVelocity; }
void Rigidbody::setAngularVelocity(Vec3 w) {
  if (_handle) _handle->setAngularVelocity(w);
  else _angularVelocity = w;
}
Vec3 Rigidbody::centerOfMass() const { return centerOfMassLocal; }
void Rigidbody::setCenterOfMass(Vec3 local) {
  centerOfMassLocal = local;
  // Cleared before changed(), so the backend finds the new point and the switched-off automatic
  // mode together.
  automaticCenterOfMass = false;
  changed();
}
Vec3 Rigidbody::worldCenterOfMass() const {
  // The fallback uses centerOfMassLocal even while automaticCenterOfMass is on, since the volume
  // centroid is not worked out here.
  return _handle ? _handle->worldCenterOfMass() : transform().transformPoint(centerOfMassLocal);
}
Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
  if (_handle) return _handle->pointVelocity(worldPoint);
  // Velocity of the centre plus spin times lever arm: with no linear velocity, a spin of (0, 1, 0)
  // rad/s moves a point 2 m along +X from the centre at (0, 0, -2) m/s.
  return _velocity + cross(_angularVelocity, worldPoint - worldCenterOfMass());
}
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::setMass(float kg) {
  mass = kg;
  changed();
}
void Rigidbody::setDrag(float d) {
  drag = d;
  changed();
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag = d;
  changed();
}
void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  changed();
}
void Rigidbody::setKinematic(bool on) {
  isKinematic = on;
  changed();
}
void Rigidbody::setConstraints(int c) {
  constraints = c;
  changed();
}
void Rigidbody::changed() {
  // Without a handle the setters only store their field; with one, this call tells the simulation
  // to take it up, so a direct field write goes unannounced.
  if (_handle) _handle->propertiesChanged();
}

// Without a handle, Force and Acceleration are dropped, as there is no step to apply them over. An
// Impulse of 10 N*s on a 2 kg body adds 5 m/s at once; a mass of zero or less skips the division
// and changes nothing.
void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (_handle) return _handle->addForce(force, {}, false, mode);
  // Without a simulation only the immediate modes mean anything.
  if (mode == ForceMode::Impulse && mass > 0) _velocity += force / mass;
  else if (mode == ForceMode::VelocityChange) _velocity += force;
}
void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
  addForce(transform().transformDirection(localForce), mode);
}
void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (_handle) return _handle->addForce(force, worldPoint, true, mode);
  // The point is lost here: without a simulation the push changes linear velocity at most and adds
  // no spin.
  addForce(force, mode);
}
void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (_handle) _handle->addTorque(torque, mode);
}
void Rigidbody::movePosition(Vec3 p) {
  // The null argument means no rotation target is given. The pointer is to this function's own
  // parameter, so it is valid only during the call.
  if (_handle && isKinematic) return _handle->move(&p, nullptr);
  transform().setPosition(p);
}
void Rigidbody::moveRotation(Quat q) {
  if (_handle && isKinematic) return _handle->move(nullptr, &q);
  transform().setRotation(q);
}
bool Rigidbody::isSleeping() const { return _handle && _handle->sleeping(); }
void Rigidbody::sleep() {
  if (_handle) _handle->setSleeping(true);
}
void Rigidbody::wakeUp() {
  if (_handle) _handle->setSleeping(false);
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* p = physicsOf(world())) p->bodyEnabled(*this);
}
void Rigidbody::onDisable() {
  if (PhysicsWorld* p = physicsOf(world())) {
    // Keep the motion so a body shown again carries on as it was.
    _velocity = velocity();
    // Both velocities are read before bodyDisabled, because once the handle is cleared the getters
    // would just return the old stored values.
    _angularVelocity = angularVelocity();
    p->bodyDisabled(*this);
  }
}

// ---- Colliders ----------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // Searches this object first, then its ancestors, and takes the first Rigidbody that is enabled
  // and not destroyed. A disabled body is passed over, so its colliders count towards the next
  // enabled one further up.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->destroyed() && rb->enabled()) return rb;
  return nullptr;
}

void Collider::shapeChanged() {
  // An inactive collider needs no notice: onEnable passes the collider itself to the backend, with
  // whatever its fields hold by then.
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* p = physicsOf(world())) p->colliderChanged(*this);
}
void Collider::onEnable() {
  if (PhysicsWorld* p = physicsOf(world())) p->colliderEnabled(*this);
}
void Collider::onDisable() {
  if (PhysicsWorld* p = physicsOf(world())) p->colliderDisabled(*this);
}

namespace {
// Keeps the triangle order and index count and merges only positions. A cube given as four corners
// on each of six faces goes from 24 positions to 8 vertices. The match is exact, so corners that
// differ by a rounding error stay separate.
std::shared_ptr<const CollisionMesh> fromMeshData(const MeshData& m) {
  auto out = std::make_shared<CollisionMesh>();
  // Weld duplicated corners (the primitives repeat them per face for their normals).
  std::map<std::tuple<float, float, float>, uint32_t> index;
  for (uint32_t i : m.indices) {
    const RVec3& p = m.positions[i];
    // The size taken before the push is the slot the new vertex will fill. For a known position
    // try_emplace leaves the map alone and returns the earlier slot.
    auto [it, added] = index.try_emplace({p.x, p.y, p.z}, uint32_t(out->vertices.size()));
    if (added) out->vertices.push_back({p.x, p.y, p.z});
    out->indices.push_back(it->second);
  }
  return out;
}
}  // namespace

std::shared_ptr<const CollisionMesh> MeshCollider::resolvedMesh() const {
  // A custom mesh bypasses the cache, so it can be replaced without affecting colliders that use a
  // named one.
  if (customMesh) return customMesh;
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const CollisionMesh>> cache;
  // Held through the build as well as the lookup, so two threads asking for the same name cannot
  // both build it. The cache is static: all worlds share one read-only mesh per name. An unknown
  // name returns before anything is stored.
  std::lock_guard<std::mutex> g(lock);
  if (auto it = cache.find(mesh); it != cache.end()) return it->second;
  MeshData data;
  if (mesh == "wedge") data = mesh::wedge();
  else if (mesh == "box") data = mesh::box();
  else if (mesh == "cylinder") data = mesh::cylinder(24);
  else if (mesh == "sphere") data = mesh::sphere(16, 8);
  else if (mesh == "capsule") data = mesh::capsule(2.f, 16, 4);
  else if (mesh == "plane") data = mesh::plane(1);
  else return nullptr;
  auto m = fromMeshData(data);
  cache[mesh] = m;
  return m;
}

// ---- Friction curve (its shape is in TyreModel.cpp) ---------------------------------------------

std::string WheelFrictionCurve::problem() const {
  // Checked in this order, and only the first bad member is reported.
  const std::pair<const char*, float> members[] = {{"extremumSlip", extremumSlip},
                                                   {"extremumValue", extremumValue},
                                                   {"asymptoteSlip", asymptoteSlip},
                                                   {"asymptoteValue", asymptoteValue},
                                                   {"stiffness", stiffness}};
  for (auto& [name, v] : members)
    if (!std::isfinite(v) || v < 0) {
      std::ostringstream os;
      os << name << " must be a finite number >= 0 (got " << v << ")";
      return os.str();
    }
  return {};
}

// Writes the same five keys that load accepts. A key renamed on one side only would make load
// reject the saved curve as having an unknown member.
Json FieldCodec<WheelFrictionCurve>::save(const WheelFrictionCurve& v, SaveContext&) {
  return Json{{"extremumSlip", v.extremumSlip},
              {"extremumValue", v.extremumValue},
              {"asymptoteSlip", v.asymptoteSlip},
              {"asymptoteValue", v.asymptoteValue},
              {"stiffness", v.stiffness}};
}

void FieldCodec<WheelFrictionCurve>::load(WheelFrictionCurve& v, const Json& j, LoadContext& c) {
  if (!j.is_object()) return c.fail("expected an object of five friction-curve numbers");
  // Works on a copy that starts from the current values, which is how omitted members keep theirs,
  // and v stays untouched if anything fails.
  WheelFrictionCurve out = v;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    float* slot = nullptr;
    const std::string& k = it.key();
    if (k == "extremumSlip") slot = &out.extremumSlip;
    else if (k == "extremumValue") slot = &out.extremumValue;
    else if (k == "asymptoteSlip") slot = &out.asymptoteSlip;
    else if (k == "asymptoteValue") slot = &out.asymptoteValue;
    else if (k == "stiffness") slot = &out.stiffness;
    if (!slot) {
      c.fail("unknown member '" + k + "' of a friction curve");
      ok = false;
      // Carries on after a bad member, so one load reports every problem in the object.
      continue;
    }
    // Numbers too large for a float (1e999 parses as infinity) are not finite either.
    double d = it->is_number() ? it->get<double>() : std::nan("");
    // The upper bound sits just under the largest float, about 3.4e38. A value such as 1e39 is
    // finite as a double but would not fit the float it is converted to below.
    if (!it->is_number() || !std::isfinite(d) || d < 0 || d > 3.0e38) {
      c.fail("member '" + k + "' must be a finite number >= 0 (got " + it->dump() + ")");
      ok = false;
      continue;
    }
    *slot = float(d);
  }
  if (ok) v = out;
}

// ---- Wheel --------------------------------------------------------------------------------------

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  if (_simulated) {
    position = _worldPosition;
    rotation = _worldRotation;
    return;
  }
  // Before the first step: hanging at the spring's target, no spin.
  const Transform& t = transform();
  Vec3 up = t.up();
  // Distance below the hardpoint: with the default 0.3 m of travel and target 0.5 the wheel hangs
  // 0.15 m down; a target of 1 puts it at the hardpoint, 0 at full extension.
  float travel = suspensionDistance * (1.f - suspensionSpring.targetPosition);
  position = t.transformPoint(center) - up * travel;
  // Steering is applied first, about the object's own up axis, and the object's rotation then
  // carries it into the world.
  rotation = t.rotation() * Quat::angleAxis(steerAngle, Vec3::up());
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // On false the caller's hit is left as it was, so test the result before reading it.
  if (!_grounded) return false;
  hit = _hit;
  return true;
}

// ---- Queries ------------------------------------------------------------------------------------

namespace Physics {
bool raycast(World& w, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, QueryTriggers q) {
  PhysicsWorld* p = physicsOf(w);
  // With no physics system the call stops at the null test and hit keeps what the caller put in
  // it; the two casts below do the same.
  return p && p->raycast(origin, direction, maxDistance, hit, q);
}
bool sphereCast(World& w, Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                QueryTriggers q) {
  PhysicsWorld* p = physicsOf(w);
  return p && p->sphereCast(origin, radius, direction, maxDistance, hit, q);
}
bool boxCast(World& w, Vec3 center, Vec3 halfExtents, Quat orientation, Vec3 direction, float maxDistance,
             RaycastHit& hit, QueryTriggers q) {
  PhysicsWorld* p = physicsOf(w);
  return p && p->boxCast(center, halfExtents, orientation, direction, maxDistance, hit, q);
}
std::vector<Collider*> overlapSphere(World& w, Vec3 center, float radius, QueryTriggers q) {
  PhysicsWorld* p = physicsOf(w);
  return p ? p->overlapSphere(center, radius, q) : std::vector<Collider*>{};
}
Vec3 gravity(World& w) {
  PhysicsWorld* p = physicsOf(w);
  // Falls back to ordinary downward gravity. Since setGravity does nothing without a physics
  // system, this value cannot be changed in such a world.
  return p ? p->gravity() : Vec3{0, -9.81f, 0};
}
void setGravity(World& w, Vec3 g) {
  if (PhysicsWorld* p = physicsOf(w)) p->setGravity(g);
}
void syncTransforms(World& w) {
  if (PhysicsWorld* p = physicsOf(w)) p->syncTransforms();
}
}  // namespace Physics

void PhysicsMaterial::reflect(StructFields<PhysicsMaterial>& f) {
  f.field("friction", &PhysicsMaterial::friction).field("bounciness", &PhysicsMaterial::bounciness);
}

void JointSpring::reflect(StructFields<JointSpring>& f) {
  f.field("spring", &JointSpring::spring)
      .field("damper", &JointSpring::damper)
      .field("targetPosition", &JointSpring::targetPosition);
}

}  // namespace cr
