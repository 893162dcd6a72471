#include "hazards/HazardGeometry.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr {

SweptBoxes::Pose SweptBoxes::of(const GameObject& pivot, Vec3 localAxis) {
  const World& world = pivot.world();
  const bool sameAxis = localAxis.x == _localAxis.x && localAxis.y == _localAxis.y && localAxis.z == _localAxis.z;
  if (_world != &world || _hierarchyRevision != world.hierarchyRevision()) {
    _colliders = pivot.getComponentsInChildren<BoxCollider>();
    _world = &world;
    _hierarchyRevision = world.hierarchyRevision();
    _poseRevision = 0;
  }
  if (_poseRevision != Transform::poseRevision() || !sameAxis) {
    const Transform& pt = pivot.transform();
    _origin = pt.position();
    _worldAxis = pt.transformDirection(localAxis);
    _unitAxis = _worldAxis.normalized();
    _localAxis = localAxis;
    _boxes.clear();
    for (BoxCollider* box : _colliders) {
      const Transform& bt = box->transform();
      const Vec3 s = bt.lossyScale();
      const Vec3 half{std::abs(box->size.x * s.x) / 2, std::abs(box->size.y * s.y) / 2,
                      std::abs(box->size.z * s.z) / 2};
      const Vec3 centre = bt.transformPoint(box->center);
      const Quat rotation = bt.rotation();
      const Vec3 fromPivot = centre - _origin;
      const float along = dot(fromPivot, _unitAxis);
      const float depth = half.x * std::abs(dot(rotation * Vec3::right(), _unitAxis)) +
                          half.y * std::abs(dot(rotation * Vec3::up(), _unitAxis)) +
                          half.z * std::abs(dot(rotation * Vec3::forward(), _unitAxis));
      _boxes.push_back(
          {box, centre, rotation, half, half.length(), along, (fromPivot - _unitAxis * along).length(), depth});
    }
    for (Slot& slot : _turned) slot.used = false;
    _poseRevision = Transform::poseRevision();
  }
  return {_origin, _worldAxis, _unitAxis, &_boxes};
}

const std::vector<SweptBoxes::Turned>& SweptBoxes::turnedBy(float extraDegrees) {
  uint32_t bits = 0;
  std::memcpy(&bits, &extraDegrees, sizeof bits);
  for (const Slot& slot : _turned)
    if (slot.used && slot.degreesBits == bits) return slot.boxes;
  Slot& slot = _turned[_nextSlot];
  _nextSlot = (_nextSlot + 1) % _turned.size();
  const Quat turn = Quat::angleAxis(extraDegrees, _worldAxis);
  slot.boxes.clear();
  for (const Box& box : _boxes)
    slot.boxes.push_back({_origin + turn * (box.centre - _origin), (turn * box.rotation).inverse()});
  slot.used = true;
  slot.degreesBits = bits;
  return slot.boxes;
}

namespace {

bool touchesAny(const SweptBoxes::Pose& pose, const std::vector<SweptBoxes::Turned>& turned, Vec3 worldPoint,
                float radius) {
  for (std::size_t i = 0; i < turned.size(); ++i) {
    const SweptBoxes::Box& box = (*pose.boxes)[i];
    // isTrigger is a plain field anyone may set: the solid ones are picked at each question.
    if (box.collider->isTrigger || !box.collider->enabled()) continue;
    const Vec3 toPoint = worldPoint - turned[i].centre;
    // Farther from the centre than the box's corners reach: no touch. The slack (0.1% and 1 mm)
    // is far above the rounding of the exact test below, so this skips only boxes that test
    // would find clear too, and the answer stays the same to the bit.
    const float clear = (box.extent + radius) * 1.001f + 1e-3f;
    if (toPoint.sqrLength() > clear * clear) continue;
    // The sphere's centre in the box's frame, then the nearest point of the box to it.
    const Vec3 local = turned[i].inverse * toPoint;
    const Vec3 nearest{std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y),
                       std::clamp(local.z, -box.half.z, box.half.z)};
    if ((local - nearest).sqrLength() <= radius * radius) return true;
  }
  return false;
}

// Whether a sphere could touch one of the solid boxes at any turn about the pivot's axis. A turn
// keeps each box's distance along the axis, its centre's distance from the axis and its depth
// along the axis, so a sphere beyond the slab the box sweeps, or beyond the ring its corners can
// reach, never touches it. The slack is the one touchesAny uses: far above float rounding, so this
// rules out only what the exact test would find clear.
bool mayTouch(const SweptBoxes::Pose& pose, Vec3 worldPoint, float radius) {
  const Vec3 d = worldPoint - pose.origin;
  const float along = dot(d, pose.unitAxis);
  const float fromAxis = (d - pose.unitAxis * along).length();
  for (const SweptBoxes::Box& box : *pose.boxes) {
    if (box.collider->isTrigger || !box.collider->enabled()) continue;
    const float slabClear = (box.depth + radius) * 1.001f + 1e-3f;
    if (std::abs(along - box.along) > slabClear) continue;
    const float ringClear = (box.extent + radius) * 1.001f + 1e-3f;
    if (std::abs(fromAxis - box.radial) > ringClear) continue;
    return true;
  }
  return false;
}

}  // namespace

bool sweptBoxesTouch(SweptBoxes& cache, const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint,
                     float radius) {
  const SweptBoxes::Pose pose = cache.of(pivot, localAxis);
  if (!mayTouch(pose, worldPoint, radius)) return false;
  return touchesAny(pose, cache.turnedBy(extraDegrees), worldPoint, radius);
}

bool sweptBoxesTouchAny(SweptBoxes& cache, const GameObject& pivot, Vec3 localAxis, std::span<const float> extraDegrees,
                        Vec3 worldPoint, float radius) {
  const SweptBoxes::Pose pose = cache.of(pivot, localAxis);
  if (!mayTouch(pose, worldPoint, radius)) return false;
  for (float degrees : extraDegrees)
    if (touchesAny(pose, cache.turnedBy(degrees), worldPoint, radius)) return true;
  return false;
}

bool sweptBoxesTouch(const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint, float radius) {
  SweptBoxes fresh;
  return sweptBoxesTouch(fresh, pivot, localAxis, extraDegrees, worldPoint, radius);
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

Rigidbody* BodyLookup::of(const GameObject& obj) {
  const uint64_t revision = obj.world().hierarchyRevision();
  if (_object != &obj || _hierarchyRevision != revision) {
    _body = obj.getComponent<Rigidbody>();
    _object = &obj;
    _hierarchyRevision = revision;
  }
  return _body;
}

Quat TurnMemo::angleAxis(float degrees, Vec3 axis) {
  uint32_t bits = 0;
  std::memcpy(&bits, &degrees, sizeof bits);
  if (!_kept || bits != _degreesBits || axis.x != _axis.x || axis.y != _axis.y || axis.z != _axis.z) {
    _turn = Quat::angleAxis(degrees, axis);
    _degreesBits = bits;
    _axis = axis;
    _kept = true;
  }
  return _turn;
}

void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees) {
  BodyLookup body;
  TurnMemo turn;
  turnAboutLocalAxis(obj, localAxis, degrees, body, turn);
}

void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees, BodyLookup& body, TurnMemo& turn) {
  Transform& t = obj.transform();
  const Quat local = t.localRotation() * turn.angleAxis(degrees, localAxis);
  Rigidbody* rb = body.of(obj);
  if (rb && rb->isKinematic) {
    const Transform* parent = t.parent();
    rb->moveRotation(parent ? parent->rotation() * local : local);
  } else {
    t.setLocalRotation(local);
  }
}

}  // namespace cr
