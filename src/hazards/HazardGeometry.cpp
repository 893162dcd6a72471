/*
 * Answers where the box colliders at or below a pivot will be as it turns, and does the turning
 * itself. The two queries move nothing and skip triggers and disabled boxes, so both judge the
 * same set of solid parts.
 */
#include "hazards/HazardGeometry.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace cr {

bool sweptBoxesTouch(const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint, float radius) {
  const Transform& pt = pivot.transform();
  const Vec3 origin = pt.position();
  const Vec3 worldAxis = pt.transformDirection(localAxis);
  // A world-space turn about the pivot's position: origin is subtracted before it and added back
  // after, so a box 2 m from the pivot stays 2 m away.
  const Quat turn = Quat::angleAxis(extraDegrees, worldAxis);
  for (BoxCollider* box : pivot.getComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger || !box->enabled()) continue;
    const Transform& bt = box->transform();
    const Vec3 centre = origin + turn * (bt.transformPoint(box->center) - origin);
    const Quat rotation = turn * bt.rotation();
    const Vec3 s = bt.lossyScale();
    // The absolute value keeps half extents positive under mirrored scale, as std::clamp below
    // needs low <= high: size 2 at scale -0.5 gives 0.5.
    const Vec3 half{std::abs(box->size.x * s.x) / 2, std::abs(box->size.y * s.y) / 2, std::abs(box->size.z * s.z) / 2};
    // The sphere's centre in the box's frame, then the nearest point of the box to it.
    const Vec3 local = rotation.inverse() * (worldPoint - centre);
    const Vec3 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                       std::clamp(local.z, -half.z, half.z)};
    // Squared lengths avoid a root; a sphere that just grazes the box counts as touching.
    if ((local - nearest).sqrLength() <= radius * radius) return true;
  }
  return false;
}

float sweptRadius(const GameObject& pivot, Vec3 localAxis) {
  const Transform& pt = pivot.transform();
  const Vec3 origin = pt.position();
  const Vec3 axis = pt.transformDirection(localAxis).normalized();
  float reach = 0;
  for (BoxCollider* box : pivot.getComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger || !box->enabled()) continue;
    const Transform& bt = box->transform();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of corner pick the signs: corner 5 (binary 101) is +x, -y, +z.
      const Vec3 half{(corner & 1 ? 0.5f : -0.5f) * box->size.x, (corner & 2 ? 0.5f : -0.5f) * box->size.y,
                      (corner & 4 ? 0.5f : -0.5f) * box->size.z};
      const Vec3 p = bt.transformPoint(box->center + half) - origin;
      // Removing the part along the axis leaves the distance from it: p (3, 5, 4) about y becomes
      // (3, 0, 4), so 5 m. Turning cannot change this, so no angle is needed.
      reach = std::max(reach, (p - axis * dot(p, axis)).length());
    }
  }
  return reach;
}

}  // namespace cr

namespace cr {

void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees) {
  Transform& t = obj.transform();
  // Multiplying on the right applies the turn in the object's own frame; on the left it would turn
  // about the parent's axis.
  const Quat local = t.localRotation() * Quat::angleAxis(degrees, localAxis);
  Rigidbody* rb = obj.getComponent<Rigidbody>();
  if (rb && rb->isKinematic) {
    const Transform* parent = t.parent();
    // The body takes a world rotation, so the parent's rotation goes in front of the local one.
    rb->moveRotation(parent ? parent->rotation() * local : local);
  } else {
    t.setLocalRotation(local);
  }
}

}  // namespace cr
