#include "vehicle/CameraViewButtons.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "vehicle/CameraPriorityManager.h"

namespace cr {

void CameraViewButtons::awake() {
  if (!_priorityManager) _priorityManager = findComponent<CameraPriorityManager>(world(), names::CameraPriorityManager);
}

bool CameraViewButtons::topDownOn() const { return !_priorityManager || _priorityManager->topDownShown(); }

void CameraViewButtons::update() {
  const bool top = topDownOn();
  mark(_topDownButton, top);
  mark(_freeLookButton, !top);
}

void CameraViewButtons::mark(Button* b, bool on) {
  if (!b || b->destroyed()) return;
  // The plate: the button's own tint colour, so a press still shows and then returns to this.
  b->colors.normalColor = on ? ActiveColor : IdleColor;
  if (!b->pressed())
    if (auto* plate = b->gameObject().getComponent<Image>()) plate->color = b->colors.normalColor;
  const Color ink = on ? ActiveInkColor : IdleInkColor;
  for (GameObject* child : b->gameObject().children()) {
    if (auto* img = child->getComponent<Image>()) img->color = ink;
    if (auto* txt = child->getComponent<Text>()) txt->color = ink;
  }
}

}  // namespace cr
