#pragma once
// Pointer events of a user-interface object bound to component methods in the scene, for controls
// that act on press and release rather than on a click: the pedals (press: accelerate, release:
// stop), an area that notices a finger entering and leaving.
//
// Scene fields of "EventTrigger": "pointerDown", "pointerUp", "pointerClick", "pointerEnter",
// "pointerExit" (bound calls, as a button's "onClick").
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cr {

class EventTrigger : public Component {
 public:
  Event pointerDown, pointerUp, pointerClick, pointerEnter, pointerExit;

  bool receivesPointerEvents() const override { return true; }
  void onPointerDown(PointerEvent&) override { pointerDown.invoke(); }
  void onPointerUp(PointerEvent&) override { pointerUp.invoke(); }
  void onPointerClick(PointerEvent&) override { pointerClick.invoke(); }
  void onPointerEnter(PointerEvent&) override { pointerEnter.invoke(); }
  void onPointerExit(PointerEvent&) override { pointerExit.invoke(); }
};

}  // namespace cr
