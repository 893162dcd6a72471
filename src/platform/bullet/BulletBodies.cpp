// Shapes from collider components, bodies from rigid bodies, and the body handle game code calls.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cr {

namespace {

// Turns collider components into Bullet shapes and joins the solids of one rigid body into a
// single compound centred on its centre of mass. rebuildBody does the whole job: it builds stale
// shapes, works out centre and inertia, places the body at its object's transform, then lets
// applyBodyProperties set the tunable values and add it to the world. Triggers and wheels stay out
// of the compound and become objects of their own, posed from the finished body. The handle
// methods at the end act directly on the Bullet body, so they need one to exist.
Vec3 absScale(const Transform& t) {
  Vec3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Margins of a small car's world: a few millimetres, never more than a fifth of the shape.
btScalar marginFor(btScalar smallestHalfExtent) { return std::min<btScalar>(0.004f, 0.2f * smallestHalfExtent); }

// Sums signed tetrahedra from the origin to each triangle; parts outside a closed mesh cancel out.
// A corner tetrahedron with unit edges gets 0 from its three faces through the origin and 1/6 from
// the fourth. The final fabs makes the winding direction irrelevant. Indices must already be in
// range.
float meshVolume(const std::vector<btScalar>& v, const std::vector<int>& idx) {
  double vol = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const btScalar* a = &v[std::size_t(idx[i]) * 3];
    const btScalar* b = &v[std::size_t(idx[i + 1]) * 3];
    const btScalar* c = &v[std::size_t(idx[i + 2]) * 3];
    vol +=
        (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) /
        6.0;
  }
  return float(std::fabs(vol));
}

}  // namespace

// Bakes the object's scale into the shape, so a change of scale needs a new shape. A null
// rec.shape afterwards means failure, and callers must test for it.
void BulletPhysics::buildShape(ColliderRec& rec) {
  rec.wantsShape = false;
  // The shape goes before meshArrays because a triangle mesh shape points into those arrays.
  rec.shape.reset();
  rec.meshArrays.reset();
  Collider& c = *rec.collider;
  Vec3 s = absScale(c.transform());
  float maxS = std::max({s.x, s.y, s.z});
  if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
    rec.shape = std::make_unique<btSphereShape>(std::max(1e-3f, w->radius * maxS));
    rec.volume = 0;
  } else if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // The floor keeps a flat or zero-scaled box from having no thickness, and fabs accepts
    // negative sizes.
    btVector3 half(std::max(1e-4f, 0.5f * std::fabs(box->size.x) * s.x),
                   std::max(1e-4f, 0.5f * std::fabs(box->size.y) * s.y),
                   std::max(1e-4f, 0.5f * std::fabs(box->size.z) * s.z));
    auto shape = std::make_unique<btBoxShape>(half);
    // minAxis gives an index, not a length. Half extents 0.5, 0.01, 0.5 pick 0.01, so the margin
    // is min(0.004, 0.002) = 0.002.
    shape->setMargin(marginFor(half.minAxis() == 0 ? half.x() : half[half.minAxis()]));
    rec.volume = float(8 * half.x() * half.y() * half.z());
    rec.shape = std::move(shape);
  } else if (auto* sph = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 1) becomes
    // 1.
    float r = std::max(1e-4f, std::fabs(sph->radius) * maxS);
    rec.shape = std::make_unique<btSphereShape>(r);
    rec.volume = 4.f / 3.f * kPi * r * r * r;
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    int axis = std::clamp(cap->direction, 0, 2);
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(1e-4f, std::fabs(cap->radius) * across);
    // Our height includes the round caps and Bullet's does not: height 2 with radius 0.5 leaves a
    // cylinder of 1. A height below twice the radius gives 0, a plain sphere.
    float cyl = std::max(0.f, std::fabs(cap->height) * along - 2 * r);
    if (axis == 0) rec.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
    else if (axis == 1) rec.shape = std::make_unique<btCapsuleShape>(r, cyl);
    else rec.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    rec.volume = kPi * r * r * cyl + 4.f / 3.f * kPi * r * r * r;
  } else if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
    auto mesh = mc->resolvedMesh();
    if (!mesh || mesh->vertices.empty() || mesh->indices.size() < 3) {
      log::error("MeshCollider on '" + c.gameObject().name() + "': no mesh named '" + mc->mesh + "'");
      return;
    }
    // These arrays live in the record because Bullet's triangle array keeps pointers to them, not
    // copies. They must not change while a triangle shape uses them.
    rec.meshVertices.clear();
    for (const Vec3& v : mesh->vertices) {
      rec.meshVertices.push_back(v.x * s.x);
      rec.meshVertices.push_back(v.y * s.y);
      rec.meshVertices.push_back(v.z * s.z);
    }
    rec.meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
    // A bad index is pointed at vertex 0, so neither meshVolume nor Bullet reads outside the
    // vertex array.
    for (int& i : rec.meshIndices)
      if (i < 0 || std::size_t(i) >= mesh->vertices.size()) i = 0;
    // Drops an incomplete last triangle: 8 indices become 6.
    rec.meshIndices.resize(rec.meshIndices.size() / 3 * 3);
    rec.volume = meshVolume(rec.meshVertices, rec.meshIndices);
    Rigidbody* rb = c.attachedRigidbody();
    // Triangle meshes serve only solids that are static or kinematic; Bullet's BVH mesh shape is
    // not made for dynamic bodies.
    bool convex = mc->convex || rec.kind == ColliderRec::Kind::Trigger || (rb && !rb->isKinematic);
    if (!mc->convex && rb && !rb->isKinematic)
      log::warning("MeshCollider on '" + c.gameObject().name() + "' is on a moving body: using its convex hull");
    if (convex) {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds update, which then runs once after the last point
      // instead of after each one.
      for (std::size_t i = 0; i < rec.meshVertices.size(); i += 3)
        hull->addPoint(btVector3(rec.meshVertices[i], rec.meshVertices[i + 1], rec.meshVertices[i + 2]), false);
      hull->recalcLocalAabb();
      hull->setMargin(0.002f);
      rec.shape = std::move(hull);
    } else {
      rec.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
          int(rec.meshIndices.size() / 3), rec.meshIndices.data(), int(3 * sizeof(int)),
          int(rec.meshVertices.size() / 3), rec.meshVertices.data(), int(3 * sizeof(btScalar)));
      auto tri = std::make_unique<btBvhTriangleMeshShape>(rec.meshArrays.get(), true);
      tri->setMargin(0.002f);
      rec.shape = std::move(tri);
    }
  }
}

// Our drag rule (v *= 1 / (1 + drag * dt) per step, the scenes' "drag" values are tuned for it) in Bullet's terms
// (v *= (1 - damping)^dt).
static btScalar dampingFor(float drag, float dt) {
  // Written as negated comparisons so that NaN also ends up as no damping.
  if (!(drag > 0) || !(dt > 0)) return 0;
  // Solves (1 - damping)^dt = 1 / (1 + drag * dt). With drag 1 and dt 0.02, keep is (1 / 1.02)^50,
  // about 0.372, so damping is about 0.628, and Bullet's 0.372^0.02 gives back 1 / 1.02 per step.
  double keep = std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt);
  return btScalar(std::clamp(1.0 - keep, 0.0, 1.0));
}

void BulletPhysics::rebuildBody(BodyRec& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rb;
  const Transform& ot = b.object->transform();
  Vec3 po = ot.position();
  Quat qo = ot.rotation();
  Quat qi = qo.inverse();
  // Pose in the object's frame without its scale: the scale is already in the shape, and
  // transformPoint applies it to the centre offset.
  auto localOf = [&](ColliderRec& r) {
    const Transform& t = r.collider->transform();
    return btTransform(toBt((qi * t.rotation()).normalized()), toBt(qi * (t.transformPoint(r.collider->center) - po)));
  };

  float totalV = 0;
  Vec3 centroid;
  std::vector<ColliderRec*> solids;
  for (ColliderRec* r : b.solids) {
    if (r->wantsShape || !r->shape) buildShape(*r);
    if (!r->shape) continue;
    r->localPose = localOf(*r);
    totalV += r->volume;
    // Weighting by volume treats the body as equally dense throughout: volume 3 at x = 0 and
    // volume 1 at x = 4 put the centre at x = 1.
    centroid += fromBt(r->localPose.getOrigin()) * r->volume;
    solids.push_back(r);
  }
  // Colliders whose shape failed are not part of the body (their error is in the log).
  for (ColliderRec* r : b.solids)
    if (!r->shape) r->childIndex = -1;
  // colliderRecOf looks colliders up by compound child index, so this list must match the
  // compound's children in number and order.
  b.solids = solids;
  Vec3 oldCom = b.com;
  // A centre set by hand wins; without any volume the object's origin is used, which avoids
  // dividing by zero.
  b.setCom(!rb.automaticCenterOfMass ? rb.centerOfMassLocal : totalV > 0 ? centroid / totalV : Vec3{});

  // The stored velocity belongs to the old centre, and a spinning body moves differently at the
  // new one. Spin (0, 2, 0) with the centre shifted by (0, 0, 0.5) adds (1, 0, 0).
  btVector3 v = toBt(rb.velocity()), w = toBt(rb.angularVelocity());
  if (b.body) {
    // Velocity of the new centre of mass.
    v += w.cross(toBt(qo * (b.com - oldCom)));
    // Taken out while shape and mass change; applyBodyProperties sees inWorld false and adds it
    // again.
    if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  auto compound = std::make_unique<btCompoundShape>(true, int(std::max<std::size_t>(1, solids.size())));
  // Bullet reads zero mass as immovable, so a missing mass becomes a tiny one.
  float mass = rb.mass > 0 ? rb.mass : 1e-3f;
  btVector3 inertia(0, 0, 0);
  for (std::size_t i = 0; i < solids.size(); ++i) {
    ColliderRec* r = solids[i];
    r->childIndex = int(i);
    btTransform child = r->localPose;
    // Bullet puts a body's origin at its centre of mass, so children are shifted from object space
    // to that point.
    child.setOrigin(child.getOrigin() - toBt(b.com));
    compound->addChildShape(child, r->shape.get());
    // Mass is shared by volume: mass 2 over volumes 3 and 1 gives 1.5 and 0.5. Without volume
    // every solid gets an equal share.
    float mi = totalV > 0 ? mass * r->volume / totalV : mass / float(solids.size());
    btVector3 ii(0, 0, 0);
    if (r->shape->isConvex()) r->shape->calculateLocalInertia(mi, ii);
    const btMatrix3x3& R = child.getBasis();
    btVector3 d = child.getOrigin();
    for (int j = 0; j < 3; ++j) {
      btScalar sum = 0;
      // Diagonal of the child's inertia turned into body axes, then the parallel axis term. Mass 1
      // at (2, 0, 0) adds 0 about x and 4 about y and z. Bullet keeps only a diagonal, so the
      // other products are dropped.
      for (int k = 0; k < 3; ++k) sum += R[j][k] * R[j][k] * ii[k];
      inertia[j] += sum + mi * (d.length2() - d[j] * d[j]);
    }
  }
  static btSphereShape placeholder(0.001f);  // a body of wheels and triggers only
  if (solids.empty()) compound->addChildShape(btTransform::getIdentity(), &placeholder);
  // Bullet takes zero inertia as unable to turn about that axis, so each axis gets a small
  // minimum.
  for (int j = 0; j < 3; ++j) inertia[j] = std::max<btScalar>(inertia[j], 1e-7f * mass);
  b.inertia = inertia;

  btTransform pose = toBt(po, qo) * b.objectToCom();
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kUserBody);
    b.body->setUserIndex2(int(b.serial));
    b.frozen = -1;  // applyBodyProperties takes the freeze pose
  } else {
    b.body->setCollisionShape(compound.get());
  }
  // This frees the previous compound, so the body must already point at the new one.
  b.compound = std::move(compound);
  b.body->setWorldTransform(pose);
  // Bullet derives a kinematic body's speed from the gap between these two poses; keeping them
  // equal stops a rebuild from looking like motion.
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(v);
  b.body->setAngularVelocity(w);
  b.body->setInterpolationLinearVelocity(v);
  b.body->setInterpolationAngularVelocity(w);
  // preStep compares the transform with these values; stale ones would make it treat the rebuild
  // as a move by code.
  b.writtenPos = po;
  b.writtenRot = qo;
  btVector3 mn, mx;
  b.compound->getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 half = (mx - mn) * 0.5f;
  // Core sphere for sweepFastBody: half extents 0.1, 0.05, 0.2 give 0.04. Zero turns the sweep
  // off.
  b.ccdRadius = solids.empty() ? 0.f : float(0.8f * half[half.minAxis()]);
  b.ccdCenter = (mx + mn) * 0.5f;
  applyBodyProperties(b);
  rb.setHandle(&b);
  // Comes after the body has its pose, because poseStandalone computes trigger and wheel poses
  // from it.
  for (ColliderRec* r : b.triggers) {
    if (r->wantsShape || !r->shape) buildShape(*r);
    r->localPose = localOf(*r);
    removeStandalone(*r);
    makeStandalone(*r, true);
  }
  for (ColliderRec* r : b.wheels) {
    if (r->wantsShape || !r->shape) buildShape(*r);
    r->localPose = localOf(*r);  // wheels ride rigidly on their body: read once
    Vec3 sc = absScale(r->collider->transform());
    r->scale = std::max({sc.x, sc.y, sc.z});
    removeStandalone(*r);
    makeStandalone(*r, true);
  }
}

void BulletPhysics::applyBodyProperties(BodyRec& b) {
  if (!b.body) return;
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.rb;
  bool kinematic = rb.isKinematic;
  // Collision group and mask are fixed when a body is added, so a switch to or from kinematic
  // needs it removed and added again below.
  if (b.inWorld && kinematic != b.addedKinematic) {
    _dynamics->removeRigidBody(&body);
    b.inWorld = false;
  }
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  float mass = rb.mass > 0 ? rb.mass : 1e-3f;
  if (kinematic) body.setMassProps(0, btVector3(0, 0, 0));
  else body.setMassProps(mass, b.inertia);
  // setMassProps changes only the local inertia; the world tensor has to be refreshed from it.
  body.updateInertiaTensor();
  body.setDamping(dampingFor(rb.drag, _dt), dampingFor(rb.angularDrag, _dt));
  // Without this flag Bullet would hand the world's gravity back to the body when it is added.
  body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet turns this acceleration into a force with the current mass, so it must follow
  // setMassProps.
  body.setGravity(rb.useGravity && !kinematic ? toBt(_gravity) : btVector3(0, 0, 0));

  int c = rb.constraints & kFreezeAll;
  btVector3 lin(1, 1, 1), ang(1, 1, 1);
  for (int axis = 0; axis < 3; ++axis) {
    // Shifting the X flag by the axis number yields the Y and Z flags, so those bits must stay
    // adjacent and in order.
    if (c & (kFreezePositionX << axis)) lin[axis] = 0;
    if (c & (kFreezeRotationX << axis)) ang[axis] = 0;
  }
  body.setLinearFactor(lin);
  body.setAngularFactor(ang);
  // The implicit gyroscopic term ignores the angular factor: frozen rotation would leak through it.
  if (c & kFreezeRotation) body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  // The pose is taken only when the set of frozen axes changes; postStep restores it, so retaking
  // it on every call would let drift in.
  if (c != b.frozen) {
    b.frozenOrigin = body.getWorldTransform().getOrigin();
    b.frozenRotation = body.getWorldTransform().getRotation();
    b.frozen = c;
    // The factors block new changes but not speed the body already has, so that is cleared here.
    btVector3 v = body.getLinearVelocity() * lin, w = body.getAngularVelocity() * ang;
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
  }

  // A Bullet body has one friction and one bounciness, so the first solid's material speaks for
  // the whole compound.
  const PhysicsMaterial* m = b.solids.empty() ? nullptr : &b.solids.front()->collider->material;
  body.setFriction(m ? m->friction : 0.6f);
  body.setRestitution(m ? m->bounciness : 0.f);
  body.setSleepingThresholds(0.05f, 0.1f);
  if (!b.inWorld) {
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = kinematic ? kGroupDynamic | kGroupTriggers | kGroupQuery : kGroupSolids | kGroupTriggers | kGroupQuery;
    _dynamics->addRigidBody(&body, group, mask);
    b.inWorld = true;
    b.addedKinematic = kinematic;
  }
  // Cars (bodies with wheels) and props moved by code never sleep.
  if (kinematic || !b.wheels.empty()) body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  body.activate(true);
}

// ---- the handle ----------------------------------------------------------------------------------

Vec3 BodyRec::velocity() const { return fromBt(body->getLinearVelocity()); }
void BodyRec::setVelocity(Vec3 v) {
  body->setLinearVelocity(toBt(v) * body->getLinearFactor());
  body->activate(true);
}
Vec3 BodyRec::angularVelocity() const { return fromBt(body->getAngularVelocity()); }
void BodyRec::setAngularVelocity(Vec3 w) {
  body->setAngularVelocity(toBt(w) * body->getAngularFactor());
  body->activate(true);
}
Vec3 BodyRec::worldCenterOfMass() const { return fromBt(body->getCenterOfMassPosition()); }
// Bullet wants the point relative to the centre of mass, in world axes, and adds the part due to
// spin.
Vec3 BodyRec::pointVelocity(Vec3 p) const {
  return fromBt(body->getVelocityInLocalPoint(toBt(p) - body->getCenterOfMassPosition()));
}
void BodyRec::addForce(Vec3 force, Vec3 worldPoint, bool atPoint, ForceMode mode) {
  if (kinematic()) return;
  btVector3 f = toBt(force);
  // Bullet divides by mass, so the modes that ignore mass multiply by it first: acceleration 3 on
  // mass 2 is applied as force 6.
  btScalar m = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
  btVector3 rel = atPoint ? toBt(worldPoint) - body->getCenterOfMassPosition() : btVector3(0, 0, 0);
  switch (mode) {
    case ForceMode::Force: body->applyForce(f, rel); break;
    case ForceMode::Acceleration: body->applyForce(f * m, rel); break;
    case ForceMode::Impulse: body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body->applyImpulse(f * m, rel); break;
  }
  body->activate(true);
}
void BodyRec::addTorque(Vec3 torque, ForceMode mode) {
  if (kinematic()) return;
  btVector3 t = toBt(torque);
  // The inverse tensor of a kinematic body is zero and cannot be inverted, hence the early return
  // above.
  btMatrix3x3 inertiaWorld = body->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    case ForceMode::Acceleration: body->applyTorque(inertiaWorld * t); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body->applyTorqueImpulse(inertiaWorld * t); break;
  }
  body->activate(true);
}
void BodyRec::propertiesChanged() {
  // A new centre of mass rebuilds the body before the next step; the rest applies now.
  if (!rb->automaticCenterOfMass && !(rb->centerOfMassLocal == com)) dirty = true;
  sys->applyBodyProperties(*this);
}
bool BodyRec::sleeping() const { return body->getActivationState() == ISLAND_SLEEPING; }
void BodyRec::setSleeping(bool sleep) {
  if (sleep) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this for bodies marked DISABLE_DEACTIVATION, so cars and kinematic bodies
    // lose their speed but stay awake.
    body->setActivationState(ISLAND_SLEEPING);
  } else {
    body->activate(true);
  }
}
void BodyRec::move(const Vec3* position, const Quat* rotation) {
  // The body follows its transform at the next step, moving there with the matching velocity.
  Transform& t = object->transform();
  // A null argument leaves that part alone. Only the transform changes here; preStep finds the
  // difference from writtenPos and writtenRot and passes it to Bullet.
  if (position) t.setPosition(*position);
  if (rotation) t.setRotation(*rotation);
}

}  // namespace cr
