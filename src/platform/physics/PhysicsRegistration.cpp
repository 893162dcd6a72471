// Registration of the physics components: fields under the names scenes use.
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"

namespace cr {

// Binds the member pointers of the physics components to the field names scenes use, some with a
// range of accepted values. Rigidbody is described in one chain, while each collider type first
// gets a builder for its own type and then adds its fields to it. The tyre settings are a nested
// struct inside the wheel, so they describe their own members through a separate reflect function.
template <class T>
static void colliderFields(TypeBuilder<T>& b) {
  // The builder's type depends on T, so each call needs the template keyword; without it the <
  // after baseField would parse as less-than.
  b.template baseField<Collider>("isTrigger", &Collider::isTrigger)
      .template baseField<Collider>("center", &Collider::center)
      .template baseField<Collider>("material", &Collider::material);
}

void registerPhysicsComponents(ComponentRegistry& r) {
  // The string is what scenes depend on, not the member name: "centerOfMass" fills
  // centerOfMassLocal, so the member can be renamed freely but the string cannot.
  r.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass, FieldRange::positive())
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("airDrag", &Rigidbody::airDrag, FieldRange::atLeast(0))
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("continuousCollision", &Rigidbody::continuousCollision)
      .field("centerOfMass", &Rigidbody::centerOfMassLocal)
      .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
  {
    auto b = r.add<BoxCollider>("BoxCollider");
    colliderFields(b);
    b.field("size", &BoxCollider::size, FieldRange::positive());
  }
  {
    auto b = r.add<SphereCollider>("SphereCollider");
    colliderFields(b);
    b.field("radius", &SphereCollider::radius, FieldRange::positive());
  }
  {
    auto b = r.add<CapsuleCollider>("CapsuleCollider");
    colliderFields(b);
    b.field("radius", &CapsuleCollider::radius, FieldRange::positive())
        .field("height", &CapsuleCollider::height, FieldRange::positive())
        .field("direction", &CapsuleCollider::direction, FieldRange::between(0, 2));
  }
  {
    auto b = r.add<MeshCollider>("MeshCollider");
    colliderFields(b);
    b.field("mesh", &MeshCollider::mesh).field("convex", &MeshCollider::convex);
  }
  {
    auto b = r.add<WheelCollider>("WheelCollider");
    // Wheels skip colliderFields and take only the center from Collider, so isTrigger and material
    // are not registered for them.
    b.baseField<Collider>("center", &Collider::center);
    // The radius must stay above zero because the tyre model divides torques and speeds by the
    // wheel's radius. Motor and brake torque, which that model also reads, are not registered
    // here.
    b.field("radius", &WheelCollider::radius, FieldRange::positive())
        .field("mass", &WheelCollider::mass, FieldRange::positive())
        .field("suspensionDistance", &WheelCollider::suspensionDistance, FieldRange::atLeast(0))
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("tyre", &WheelCollider::tyre);
  }
}

// A member added to TyreDef needs a line here as well, or scenes cannot set it and it keeps its
// default.
void TyreDef::reflect(StructFields<TyreDef>& f) {
  f.field("staticSpeed", &TyreDef::staticSpeed)
      .field("slipSpeedFloor", &TyreDef::slipSpeedFloor)
      .field("maxSideSlip", &TyreDef::maxSideSlip)
      .field("bumpStiffness", &TyreDef::bumpStiffness)
      .field("bumpSpeed", &TyreDef::bumpSpeed)
      .field("maxClimb", &TyreDef::maxClimb)
      .field("rollingResistance", &TyreDef::rollingResistance)
      .field("idleDrag", &TyreDef::idleDrag);
}

}  // namespace cr
