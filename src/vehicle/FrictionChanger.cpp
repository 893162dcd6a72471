/*
 * Swaps tyre grip while a wheel is inside the trigger: entering saves the wheel's two friction
 * curves and writes them back with another stiffness, and leaving restores the saved ones. The
 * collider's tag picks the front or rear set, and other tags are ignored. Wheels with the same tag
 * share one saved set, so they are expected to have equal curves.
 */
#include "vehicle/FrictionChanger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cr {

namespace {
WheelCollider* wheelOf(Collider& c) {
  WheelCollider* w = c.gameObject().getComponentInParent<WheelCollider>();
  if (!w) log::error("FrictionChanger: no physics wheel on '" + c.gameObject().name() + "' or its parents");
  return w;
}
// Works on a copy, so the saved curve passed in keeps its own stiffness for the exit.
WheelFrictionCurve withStiffness(WheelFrictionCurve c, float stiffness) {
  c.stiffness = stiffness;
  return c;
}
}  // namespace

void FrictionChanger::onTriggerEnter(Collider& other) {
  const GameObject& g = other.gameObject();
  if (g.compareTag("WheelMeshColliderFW")) {
    WheelCollider* w = wheelOf(other);
    if (!w) return;
    _defaultCurveForwardFront = w->forwardFriction;
    _defaultCurveSidewaysFront = w->sidewaysFriction;
    w->forwardFriction = withStiffness(_defaultCurveForwardFront, _forwardFrictionStifness);
    w->sidewaysFriction = withStiffness(_defaultCurveSidewaysFront, _sidewaysFrictionStifness);
  } else if (g.compareTag("WheelMeshColliderRW")) {
    WheelCollider* w = wheelOf(other);
    if (!w) return;
    _defaultCurveForwardRear = w->forwardFriction;
    _defaultCurveSidewaysRear = w->sidewaysFriction;
    w->forwardFriction = withStiffness(_defaultCurveForwardRear, _forwardFrictionStifness);
    // Rear wheels have their own sideways stiffness but share the forward one with the front.
    w->sidewaysFriction = withStiffness(_defaultCurveSidewaysRear, _sidewaysRearFrictionStifness);
  }
}

void FrictionChanger::onTriggerExit(Collider& other) {
  const GameObject& g = other.gameObject();
  if (g.compareTag("WheelMeshColliderFW")) {
    WheelCollider* w = wheelOf(other);
    if (!w) return;
    // Relies on an earlier enter having filled the saved curves.
    w->sidewaysFriction = _defaultCurveSidewaysFront;
    w->forwardFriction = _defaultCurveForwardFront;
  } else if (g.compareTag("WheelMeshColliderRW")) {
    WheelCollider* w = wheelOf(other);
    if (!w) return;
    w->sidewaysFriction = _defaultCurveSidewaysRear;
    w->forwardFriction = _defaultCurveForwardRear;
  }
}

}  // namespace cr
