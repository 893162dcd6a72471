#pragma once
// The physics system on Bullet: one btDiscreteDynamicsWorld per game world, built from the scene's
// Rigidbody and Collider components as their objects become active, stepped once per fixed tick.
//
// A fixed step: pending components are turned into Bullet objects; teleported bodies, kinematic
// props and the triggers riding on bodies take their poses from the transforms; the wheels cast
// and push their cars (PhysicsWheels); Bullet steps once; frozen axes are restored exactly, fast
// bodies are swept back out of what they passed through, poses go back to the transforms; then
// contact and trigger events are collected from the manifolds and delivered (PhysicsEvents).
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/bullet/BulletMath.h"
#include "platform/bullet/BulletWorld.h"
#include "platform/physics/Physics.h"

namespace cr {

class BulletPhysics;
class PhysicsEvents;
class PhysicsWheels;
struct BodyRec;

// Broadphase groups. Masks decide which pairs Bullet considers at all.
enum CollisionGroup : int {
  kGroupStatic = 1 << 6,          // static solid
  kGroupKinematic = 1 << 7,       // kinematic body
  kGroupDynamic = 1 << 8,         // dynamic body
  kGroupTriggerStatic = 1 << 9,   // trigger on no body
  kGroupTriggerMoving = 1 << 10,  // trigger riding on a body
  kGroupWheel = 1 << 11,          // a wheel's trigger sensor
  kGroupQuery = 1 << 12,          // scene queries and wheel casts
  kGroupSolids = kGroupStatic | kGroupKinematic | kGroupDynamic,
  kGroupTriggers = kGroupTriggerStatic | kGroupTriggerMoving,
};

// What a btCollisionObject's user index says its user pointer is.
enum : int { kUserCollider = 1, kUserBody = 2 };

struct ColliderRec {
  enum class Kind { Solid, Trigger, Wheel };
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  uint64_t objectSerial = 0;  // per object, for one event per object pair and a stable order
  Kind kind = Kind::Solid;
  BodyRec* body = nullptr;  // the body it belongs to, or nullptr (static)
  bool wantsShape = true;   // shape fields changed since the shape was built

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<btScalar> meshVertices;  // scaled, kept alive for the triangle mesh
  std::vector<int> meshIndices;
  float volume = 0;  // m^3, for the automatic centre of mass and mass split

  std::unique_ptr<btCollisionObject> own;  // static solids, every trigger, wheel sensors
  int childIndex = -1;                     // solid of a body: index in its compound
  btTransform localPose;   // solid, trigger or wheel hardpoint of a body: pose in the body object's frame
  float scale = 1;         // largest scale of the collider's object (wheels)
  bool sensorNear = true;  // wheel sensor: near a trigger volume at the last step
  // Wheels: the steer angle last seen (by its bits) and what follows from it, computed once.
  bool steerKnown = false;
  uint32_t steerBits = 0;
  float steerSin = 0, steerCos = 1;  // of the angle in radians
  Quat steerRotation;                // about the wheel's up axis
};

// A Rigidbody's Bullet side.
struct BodyRec final : PhysicsBodyHandle {
  BulletPhysics* sys = nullptr;
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  uint32_t serial = 0;  // broadphase owner id: a body never collides with its own parts
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> solids, triggers, wheels;
  Vec3 com;  // centre of mass in the object's frame
  // The object's frame to the centre-of-mass frame and back, kept with com (rebuildBody).
  btTransform toCom = btTransform::getIdentity();
  btTransform fromCom = btTransform::getIdentity();
  Vec3 writtenPos;  // object pose as last written to (or read from) the transform
  Quat writtenRot;
  int frozen = 0;  // constraints in force
  btVector3 frozenOrigin;
  btQuaternion frozenRotation;
  btTransform stepStart;         // pose before the step (continuous collision)
  float ccdRadius = 0;           // core sphere swept when moving fast, m
  btVector3 ccdCenter{0, 0, 0};  // its centre in the centre-of-mass frame (the shape's middle)
  btVector3 inertia{0, 0, 0};    // diagonal, principal axes taken as the object's axes
  bool dirty = true;             // shape or centre of mass must be rebuilt
  bool inWorld = false;
  bool addedKinematic = false;  // broadphase group it was added with

  bool kinematic() const { return rb->isKinematic; }
  const btTransform& objectToCom() const { return toCom; }
  const btTransform& comToObject() const { return fromCom; }
  void setCom(Vec3 c) {
    com = c;
    toCom = btTransform(btQuaternion::getIdentity(), toBt(c));
    fromCom = toCom.inverse();
    rotKnown = false;
  }
  // toBt(p, q) * objectToCom(), keeping the matrices of q while q stays the same bit for bit
  // (props moved by code mostly only travel).
  btTransform comPoseAt(Vec3 p, Quat q) {
    if (!rotKnown || std::memcmp(&q, &rotOf, sizeof q) != 0) {
      rotOf = q;
      rotBasis = btMatrix3x3(toBt(q));
      rotComBasis = rotBasis * toCom.getBasis();
      rotKnown = true;
    }
    return btTransform(rotComBasis, btTransform(rotBasis, toBt(p))(toCom.getOrigin()));
  }
  bool rotKnown = false;
  Quat rotOf;
  btMatrix3x3 rotBasis, rotComBasis;

  Vec3 velocity() const override;
  void setVelocity(Vec3 v) override;
  Vec3 angularVelocity() const override;
  void setAngularVelocity(Vec3 w) override;
  Vec3 worldCenterOfMass() const override;
  Vec3 pointVelocity(Vec3 worldPoint) const override;
  void addForce(Vec3 force, Vec3 worldPoint, bool atPoint, ForceMode mode) override;
  void addTorque(Vec3 torque, ForceMode mode) override;
  void propertiesChanged() override;
  bool sleeping() const override;
  void setSleeping(bool sleep) override;
  void move(const Vec3* position, const Quat* rotation) override;
};

class BulletPhysics final : public PhysicsWorld {
 public:
  BulletPhysics();
  ~BulletPhysics() override;

  // WorldSystem
  void beforeStarts(World& w) override;
  void fixedStep(World& w, float dt) override;
  void objectDeactivated(GameObject&) override {}
  void sceneUnloading(World&) override {}

  // PhysicsWorld
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, QueryTriggers q) override;
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  QueryTriggers q) override;
  bool boxCast(Vec3 center, Vec3 halfExtents, Quat orientation, Vec3 direction, float maxDistance, RaycastHit& hit,
               QueryTriggers q) override;
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, QueryTriggers q) override;
  Vec3 gravity() const override { return _gravity; }
  void setGravity(Vec3 g) override;
  void syncTransforms() override;
  void bodyEnabled(Rigidbody&) override;
  void bodyDisabled(Rigidbody&) override;
  void colliderEnabled(Collider&) override;
  void colliderDisabled(Collider&) override;
  void colliderChanged(Collider&) override;

  // For the backend's parts, tests and the benchmark.
  btDiscreteDynamicsWorld& dynamics() { return *_dynamics; }
  BulletWorld& bulletWorld() { return *_dynamics; }
  float fixedDt() const { return _dt; }
  const std::vector<BodyRec*>& bodies() const { return _bodyList; }
  // The trigger volumes a wheel sensor can meet: the static ones with their broadphase bounds,
  // and those riding on bodies (posed anew every step).
  struct TriggerIndex {
    struct Bounds {
      btVector3 lo, hi;
    };
    std::vector<Bounds> statics;
    std::vector<ColliderRec*> riding;
  };
  const TriggerIndex& triggers();
  ColliderRec* recOf(const Collider* c) const;
  // The collider behind a Bullet object (childIndex: a compound's child, -1 when unknown).
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
  ColliderRec* colliderRecOf(const btCollisionObject* o, int childIndex) const;
  // Brings every pending component into the simulation now.
  void sync();
  void rebuildBody(BodyRec& b);
  void applyBodyProperties(BodyRec& b);
  PhysicsEvents& events() { return *_events; }

 private:
  BodyRec* ensureBody(Rigidbody& rb);
  void attach(ColliderRec& rec);
  void buildShape(ColliderRec& rec);
  void makeStandalone(ColliderRec& rec, bool onBody);
  void removeStandalone(ColliderRec& rec);
  void destroyBody(BodyRec& b);
  void eraseCollider(const Collider* c);
  void poseStandalone(ColliderRec& rec);
  void preStep();
  void applyAirDrag(float dt);
  void postStep();
  void sweepFastBody(BodyRec& b);
  bool solidNearSweep(const btCollisionObject& self, const btVector3& from, const btVector3& to, float radius);
  void writeBack(BodyRec& b);
  uint64_t objectSerial(GameObject* o);
  void releaseObjectSerial(GameObject* o);

  World* _world = nullptr;
  float _dt = 0.02f;
  Vec3 _gravity{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<BulletWorld> _dynamics;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<PhysicsEvents> _events;
  std::unique_ptr<PhysicsWheels> _wheels;

  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRec>> _bodies;
  std::vector<BodyRec*> _bodyList;  // creation order: every per-step loop walks this
  std::unordered_map<const Collider*, std::unique_ptr<ColliderRec>> _colliders;
  // Records of removed colliders that queued events may still name; freed at the next step.
  std::vector<std::unique_ptr<ColliderRec>> _graveyard;
  std::vector<ColliderRec*> _statics;  // static solids and static triggers, creation order
  TriggerIndex _triggerIndex;
  bool _triggersStale = true;  // a trigger joined, left, moved or changed since it was built
  std::vector<Rigidbody*> _pendingBodies;
  std::vector<Collider*> _pendingColliders;
  struct ObjectSerial {
    uint64_t serial;
    int users;
  };
  std::unordered_map<const GameObject*, ObjectSerial> _objectSerials;
  uint64_t _nextObjectSerial = 1;
  uint32_t _nextBodySerial = 1;
};

// The physics system of a game on Bullet: add it to the world once.
std::unique_ptr<WorldSystem> createPhysicsSystem();

}  // namespace cr
