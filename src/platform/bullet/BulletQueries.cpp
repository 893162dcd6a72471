// Scene queries: rays, sphere and box sweeps, sphere overlaps. Wheel sensors are never hit;
// triggers only when asked.
#include <algorithm>

#include "platform/bullet/BulletPhysics.h"

namespace cr {

namespace {

// Solids give 64 + 128 + 256 = 448, and asking for triggers adds 512 + 1024 for 1984. kGroupWheel
// (2048) is in neither mask, which is what keeps wheel sensors out of every query here.
int queryMask(QueryTriggers q) { return kGroupSolids | (q == QueryTriggers::Collide ? kGroupTriggers : 0); }

int childOf(const btCollisionWorld::LocalShapeInfo* info) {
  // Compound children report their index as the "triangle" of the hit.
  return info ? info->m_triangleIndex : -1;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  int child = -1;
  RayCallback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    // The base call has just lowered m_closestHitFraction to this hit's fraction, so an accepted
    // hit passes the test as equal. The child index therefore stays paired with the object the
    // base class stored; colliderOf needs both to name one collider of a compound body.
    if (r.m_hitFraction <= m_closestHitFraction) child = childOf(r.m_localShapeInfo);
    return f;
  }
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  int child = -1;
  SweepCallback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    if (r.m_hitFraction <= m_closestHitFraction) child = childOf(r.m_localShapeInfo);
    return f;
  }
};

}  // namespace

bool BulletPhysics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, QueryTriggers q) {
  // Pending components have no Bullet objects yet, so without this a collider enabled since the
  // last step would be missed.
  sync();
  Vec3 d = direction.normalized();
  // Written as a negated comparison so that a NaN distance is rejected along with zero and
  // negative ones. hit is left untouched on this path.
  if (d.sqrLength() == 0 || !(maxDistance > 0)) return false;
  btVector3 a = toBt(origin), b = toBt(origin + d * maxDistance);
  RayCallback cb(a, b);
  // Bullet's default filter checks both ways: the object's own mask must also include kGroupQuery
  // for it to be considered.
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = queryMask(q);
  _dynamics->rayTest(a, b, cb);
  if (!cb.hasHit()) return false;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
  // The fraction runs along the segment from a to b: 0.25 of a 20 m ray is a distance of 5.
  hit.distance = float(cb.m_closestHitFraction) * maxDistance;
  hit.collider = colliderOf(cb.m_collisionObject, cb.child);
  return hit.collider != nullptr;
}

// Shared by sphereCast and boxCast. The orientation is the same at both ends, so the shape only
// slides, and hit.distance is how far its centre travelled, not the distance to hit.point: a 0.5 m
// sphere sent at a wall 5 m away reports 4.5. hit is filled in before the collider check, so its
// fields mean something only when the result is true.
static bool sweep(BulletPhysics& p, const btConvexShape& shape, Vec3 center, Quat orientation, Vec3 direction,
                  float maxDistance, RaycastHit& hit, QueryTriggers q) {
  p.sync();
  Vec3 d = direction.normalized();
  if (d.sqrLength() == 0 || !(maxDistance > 0)) return false;
  btTransform from = toBt(center, orientation), to = toBt(center + d * maxDistance, orientation);
  SweepCallback cb(from.getOrigin(), to.getOrigin());
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = queryMask(q);
  p.dynamics().convexSweepTest(&shape, from, to, cb, 0.f);
  if (!cb.hasHit()) return false;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
  hit.distance = float(cb.m_closestHitFraction) * maxDistance;
  hit.collider = p.colliderOf(cb.m_hitCollisionObject, cb.child);
  return hit.collider != nullptr;
}

bool BulletPhysics::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                               QueryTriggers q) {
  // A zero or negative radius becomes a tiny sphere, so the cast behaves almost like a ray.
  btSphereShape s(std::max(1e-4f, radius));
  return sweep(*this, s, origin, Quat{}, direction, maxDistance, hit, q);
}

bool BulletPhysics::boxCast(Vec3 center, Vec3 halfExtents, Quat orientation, Vec3 direction, float maxDistance,
                            RaycastHit& hit, QueryTriggers q) {
  btBoxShape s(
      btVector3(std::max(1e-4f, halfExtents.x), std::max(1e-4f, halfExtents.y), std::max(1e-4f, halfExtents.z)));
  // The margin rounds the box's edges in the sweep, so it is kept small against the thinnest side:
  // a smallest half extent of 0.01 gives 0.002, while anything from 0.02 up gets 0.004.
  s.setMargin(std::min<btScalar>(0.004f, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
  return sweep(*this, s, center, orientation, direction, maxDistance, hit, q);
}

std::vector<Collider*> BulletPhysics::overlapSphere(Vec3 center, float radius, QueryTriggers q) {
  sync();
  std::vector<Collider*> out;
  btSphereShape s(std::max(1e-4f, radius));
  // The probe lives on the stack and is never added to the world; contactTest only borrows it for
  // the call.
  btCollisionObject probe;
  probe.setCollisionShape(&s);
  probe.setWorldTransform(toBt(center, Quat{}));
  struct Callback final : btCollisionWorld::ContactResultCallback {
    BulletPhysics* sys;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
      // Bullet can also report points where the surfaces are still slightly apart; only touching
      // or penetrating ones count as overlap.
      if (pt.getDistance() > 0) return 0;
      // The probe is one side; the other is what we report.
      bool probeIsA = a->getCollisionObject() == probe;
      const btCollisionObject* o = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
      Collider* c = sys->colliderOf(o, probeIsA ? indexB : indexA);
      // One collider can yield several contact points, so it is listed once, in the order first
      // reported. The search is linear in the colliders found so far.
      if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.sys = this;
  cb.probe = &probe;
  cb.out = &out;
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = queryMask(q);
  _dynamics->contactTest(&probe, cb);
  return out;
}

}  // namespace cr
