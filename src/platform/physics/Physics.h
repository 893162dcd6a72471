#pragma once
// Rigid-body physics as game code sees it: rigid bodies, colliders, trigger volumes, contact and
// trigger events, the physics wheel and scene queries. The simulation lives in a backend (Bullet,
// src/platform/bullet/); nothing here includes it.
//
// Units: metres, kilograms, seconds, newtons; angles in degrees unless a name says radians; world
// axes +X right, +Y up, +Z forward.
//
// Shapes. The colliders on an object and below it, down to the next object with its own Rigidbody,
// form that body's shape; a collider with no Rigidbody above it is static. Trigger colliders never
// push anything; they only report overlaps. Colliders honour their object's scale.
//
// Events (delivered after each physics step, never from inside the simulation):
//   - One enter and one leave per pair of objects: several colliders of one object touching the
//     same object count once. A pair is made of the colliders' own objects.
//   - Each event goes to the enabled components of both colliders' objects and, where a collider
//     belongs to a body on another object, to that body's object too (a car's body hears what
//     its wheels and bumpers touch).
//     onTriggerEnter/Exit get the other pair member's collider; onCollisionEnter/Exit get a
//     Collision describing the other side.
//   - Leaves come before enters within a step, in a stable order (the order objects became active).
//   - A collider that is disabled, hidden or destroyed while it touches something gets its leave at
//     once (the other side's components receive it during the hide or destroy call).
//   - Trigger pairs need at least one side on a Rigidbody (kinematic counts); contacts need a
//     dynamic body. Wheels (WheelCollider) touch trigger volumes as a sphere of their radius at the
//     wheel's current centre; they push nothing but the car they belong to.
//
// Moving things. Dynamic bodies move themselves; code may teleport one by setting its object's
// transform (the body follows at the next step). Kinematic bodies follow their object's transform
// every step (move props by transform, animation, or movePosition/moveRotation) and push dynamic
// bodies with the velocity of that motion. Static colliders are read when they become active: a
// prop that moves needs a kinematic Rigidbody (or a call to Physics::syncTransforms after moving).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/World.h"
#include "platform/physics/TyreDef.h"

namespace cr {

class Rigidbody;
class Collider;
class WheelCollider;
class PhysicsWorld;
class PhysicsWheels;
class TyreModel;

enum class ForceMode {
  Force,           // newtons, applied over the step
  Acceleration,    // m/s^2, mass ignored
  Impulse,         // N*s, at once
  VelocityChange,  // m/s, at once, mass ignored
};

// Which of the six degrees of freedom are frozen. Position axes are world axes; rotation axes are
// world axes too (a frozen body is meant to stay upright: freezing is exact, see Rigidbody).
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Surface of a collider. Two surfaces in contact combine by multiplying their values.
struct PhysicsMaterial {
  float friction = 0.6f;   // Coulomb coefficient
  float bounciness = 0.f;  // restitution, 0..1
  bool operator==(const PhysicsMaterial&) const = default;
  static void reflect(StructFields<PhysicsMaterial>& f);
};

struct ContactPoint {
  Vec3 point;            // world, on the other collider's surface
  Vec3 normal;           // world, pointing from the other collider toward this one
  float separation = 0;  // negative when penetrating, metres
};

// The other side of a contact, as one receiver sees it.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body; nullptr for a static collider
  GameObject* gameObject = nullptr;  // the other body's object, or the collider's own when static
  Vec3 relativeVelocity;             // other body's velocity minus ours at the first contact, m/s
  std::vector<ContactPoint> contacts;
  Vec3 impulse;  // total contact impulse of the step, N*s (0 on a leave)
};

// The simulation side of a Rigidbody, owned by the backend. Game code never sees it.
class PhysicsBodyHandle {
 public:
  virtual ~PhysicsBodyHandle() = default;
  virtual Vec3 velocity() const = 0;
  virtual void setVelocity(Vec3 v) = 0;
  virtual Vec3 angularVelocity() const = 0;
  virtual void setAngularVelocity(Vec3 w) = 0;
  virtual Vec3 worldCenterOfMass() const = 0;
  virtual Vec3 pointVelocity(Vec3 worldPoint) const = 0;
  virtual void addForce(Vec3 force, Vec3 worldPoint, bool atPoint, ForceMode mode) = 0;
  virtual void addTorque(Vec3 torque, ForceMode mode) = 0;
  virtual void propertiesChanged() = 0;  // mass, drag, gravity, constraints, centre of mass, kinematic
  virtual bool sleeping() const = 0;
  virtual void setSleeping(bool sleep) = 0;
  virtual void move(const Vec3* position, const Quat* rotation) = 0;  // kinematic target
};

// A simulated body on its object. Its colliders are those on the object and below (see above).
class Rigidbody : public Component {
 public:
  // Scene fields. Change them through the setters while the game runs (the setters tell the
  // backend); the plain fields are what scenes load.
  float mass = 1.f;           // kg, > 0
  float drag = 0.f;           // linear damping, 1/s
  float angularDrag = 0.05f;  // angular damping, 1/s
  // Air drag, kg/m: a force airDrag * |v| * v against the motion (0.5 * air density * drag
  // coefficient * frontal area; about 0.006 for a toy car). 0: none.
  float airDrag = 0.f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kFreezeNone;  // RigidbodyConstraints bits
  // Sweep the body's core against solid colliders every step so it cannot pass through thin
  // ramps, kerbs or walls at speed.
  bool continuousCollision = false;
  // Centre of mass in the object's local space, used unless automaticCenterOfMass (then the
  // colliders' volume centroid). setCenterOfMass sets it and turns the automatic one off.
  Vec3 centerOfMassLocal;
  bool automaticCenterOfMass = true;

  Vec3 velocity() const;  // m/s, world
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s, world
  void setAngularVelocity(Vec3 w);
  Vec3 centerOfMass() const;  // local
  void setCenterOfMass(Vec3 local);
  Vec3 worldCenterOfMass() const;
  Vec3 pointVelocity(Vec3 worldPoint) const;
  Vec3 position() const;  // the object's world pose
  Quat rotation() const;

  void setMass(float kg);
  void setDrag(float d);
  void setAngularDrag(float d);
  void setUseGravity(bool on);
  void setKinematic(bool on);
  // Freezing is exact: frozen coordinates and orientation stay bit-for-bit as they were when frozen,
  // whatever hits the body (also against the gyroscopic term), and frozen velocity parts read 0.
  void setConstraints(int c);

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);  // N*m, world
  // Kinematic bodies: where the body is at the end of the next step (it moves there smoothly,
  // pushing what is in the way). Dynamic bodies: teleports.
  void movePosition(Vec3 worldPosition);
  void moveRotation(Quat worldRotation);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  // Internal: the backend's side (nullptr until the physics system has created the body).
  PhysicsBodyHandle* handle() const { return _handle; }
  void setHandle(PhysicsBodyHandle* h) { _handle = h; }

  void onEnable() override;
  void onDisable() override;

 private:
  void changed();
  PhysicsBodyHandle* _handle = nullptr;
  Vec3 _velocity, _angularVelocity;  // kept while no backend body exists
};

// Base of every collider.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // local offset of the shape
  PhysicsMaterial material;

  // The body this collider is part of (the nearest Rigidbody on its object or above), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // Call after changing the shape's fields (size, radius, centre, trigger flag) at run time.
  void shapeChanged();

  // Internal: backend bookkeeping.
  void* backendData = nullptr;
  uint64_t serial = 0;  // activation order, for stable event order (set by the backend)

  void onEnable() override;
  void onDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // full extents, local (before the object's scale)
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // total, including both caps
  int direction = 1;   // axis: 0 = X, 1 = Y, 2 = Z
};

// Vertices and triangles of a collision mesh, in the object's local space.
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A collider from mesh data: a named procedural mesh ("box", "wedge", "cylinder", "sphere",
// "capsule", "plane" — the shapes of MeshPrimitives.h, a unit cube scaled by the object) or a mesh
// given in code. Convex meshes use their hull; non-convex ones are triangle meshes and only
// static or kinematic (a dynamic body uses the hull and says so in the log).
class MeshCollider : public Collider {
 public:
  std::string mesh = "wedge";
  bool convex = false;
  // Replaces the named mesh (call shapeChanged() after changing it while active).
  std::shared_ptr<const CollisionMesh> customMesh;

  // The mesh in local space (named or custom), or nullptr for an unknown name.
  std::shared_ptr<const CollisionMesh> resolvedMesh() const;
};

// The five floats of a tyre's friction curve. value(slip) rises from 0 at zero slip (with a steep
// start) to extremumValue at extremumSlip, then eases to asymptoteValue at asymptoteSlip and stays
// there; the force is value * stiffness * load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.f;
  bool operator==(const WheelFrictionCurve&) const = default;

  // Curve value at |slip| (stiffness not applied).
  float value(float slip) const;
  // The smallest slip >= 0 whose value reaches v on the rising part (extremumSlip if v is beyond it).
  float slipForValue(float v) const;
  // Empty when usable, otherwise why not, naming the member ("extremumSlip must be ...").
  std::string problem() const;
  static WheelFrictionCurve defaultForward() { return {0.4f, 1.f, 0.8f, 0.5f, 1.f}; }
  static WheelFrictionCurve defaultSideways() { return {0.2f, 1.f, 0.5f, 0.75f, 1.f}; }
};

// The suspension spring: it holds the wheel at targetPosition of its travel under the car's weight.
struct JointSpring {
  float spring = 350.f;         // N/m
  float damper = 45.f;          // N*s/m
  float targetPosition = 0.5f;  // 0 = fully extended, 1 = fully compressed
  bool operator==(const JointSpring&) const = default;
  static void reflect(StructFields<JointSpring>& f);
};

struct WheelHit {
  Vec3 point;                    // contact point, world
  Vec3 normal;                   // ground normal
  Vec3 forwardDir;               // tyre's rolling direction in the ground plane
  Vec3 sidewaysDir;              // tyre's right in the ground plane
  float force = 0;               // suspension force, N (the tyre's load)
  float forwardSlip = 0;         // longitudinal slip ratio; positive when the tyre drives
  float sidewaysSlip = 0;        // sideways over forward contact speed (tangent of the slip angle, within +-10)
  Collider* collider = nullptr;  // the ground
};

// The physics wheel: a suspension that casts a ray from its hardpoint toward the ground, and a tyre that
// pushes the car with forces from its friction curves, motor torque and brake torque (TyreModel.h). The hardpoint
// is the object's position plus `center`; the wheel travels down the car body's -Y by up to
// suspensionDistance. It must sit below a Rigidbody.
class WheelCollider : public Collider {
 public:
  // Scene fields.
  float radius = 0.5f;
  float mass = 20.f;                // kg; the wheel's spin inertia is mass * radius^2 / 2
  float suspensionDistance = 0.3f;  // metres of travel
  JointSpring suspensionSpring;
  float forceAppPointDistance = 0.f;  // tyre forces act this far above the contact patch, m
  float wheelDampingRate = 0.f;       // rolling resistance torque per rad/s of spin, N*m*s
  WheelFrictionCurve forwardFriction = WheelFrictionCurve::defaultForward();
  WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::defaultSideways();
  TyreDef tyre;

  // Driving, set by code each step (not saved in scenes).
  float motorTorque = 0;  // N*m, positive drives forward
  float brakeTorque = 0;  // N*m, >= 0
  float steerAngle = 0;   // degrees about the car's up, positive turns right

  // The wheel's centre and rotation (suspension travel, steer and spin included), world.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  bool isGrounded() const { return _grounded; }
  bool getGroundHit(WheelHit& hit) const;
  float rpm() const { return _rpm; }
  float sprungMass() const { return _sprungMass; }

 private:
  friend class PhysicsWheels;
  friend class TyreModel;
  bool _grounded = false;
  bool _simulated = false;  // pose below written by the backend at least once
  WheelHit _hit;
  float _rpm = 0;
  float _spinAngle = 0;     // degrees
  float _spinVelocity = 0;  // rad/s
  float _sprungMass = 0;
  float _travel = 0;  // metres from the hardpoint down to the wheel centre
  Vec3 _worldPosition;
  Quat _worldRotation;
};

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;  // from the origin along the cast, metres
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

// The backend behind the components (one per world). Game code uses Physics:: below.
class PhysicsWorld : public WorldSystem {
 public:
  virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, QueryTriggers q) = 0;
  virtual bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                          QueryTriggers q) = 0;
  virtual bool boxCast(Vec3 center, Vec3 halfExtents, Quat orientation, Vec3 direction, float maxDistance,
                       RaycastHit& hit, QueryTriggers q) = 0;
  virtual std::vector<Collider*> overlapSphere(Vec3 center, float radius, QueryTriggers q) = 0;
  virtual Vec3 gravity() const = 0;
  virtual void setGravity(Vec3 g) = 0;
  virtual void syncTransforms() = 0;

  // Called by the components.
  virtual void bodyEnabled(Rigidbody&) = 0;
  virtual void bodyDisabled(Rigidbody&) = 0;
  virtual void colliderEnabled(Collider&) = 0;
  virtual void colliderDisabled(Collider&) = 0;
  virtual void colliderChanged(Collider&) = 0;
};

// Scene queries for game code. Without a physics system they find nothing.
namespace Physics {
bool raycast(World& w, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             QueryTriggers q = QueryTriggers::Ignore);
bool sphereCast(World& w, Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                QueryTriggers q = QueryTriggers::Ignore);
bool boxCast(World& w, Vec3 center, Vec3 halfExtents, Quat orientation, Vec3 direction, float maxDistance,
             RaycastHit& hit, QueryTriggers q = QueryTriggers::Ignore);
std::vector<Collider*> overlapSphere(World& w, Vec3 center, float radius, QueryTriggers q = QueryTriggers::Ignore);
Vec3 gravity(World& w);
void setGravity(World& w, Vec3 g);
// Reads every static collider's transform again (after moving static props by code).
void syncTransforms(World& w);
}  // namespace Physics

// Friction curves load from {"extremumSlip": .., "extremumValue": .., "asymptoteSlip": ..,
// "asymptoteValue": .., "stiffness": ..}; members left out keep their values. A value that is not a
// finite number >= 0 rejects the load with a message naming the member.
template <>
struct FieldCodec<WheelFrictionCurve> {
  static Json save(const WheelFrictionCurve& v, SaveContext&);
  static void load(WheelFrictionCurve& v, const Json& j, LoadContext& c);
};

}  // namespace cr
