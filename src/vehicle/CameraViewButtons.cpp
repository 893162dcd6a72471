/*
 * Asks the priority manager each frame which view is on and paints both buttons to match. One
 * answer is used for both, so exactly one of them is marked as on. The components to paint are
 * cached per button, while the colours are written again every frame.
 */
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
  mark(_topDownButton, top, _topDownPainted);
  mark(_freeLookButton, !top, _freeLookPainted);
}

void CameraViewButtons::mark(Button* b, bool on, Painted& painted) {
  if (!b || b->destroyed()) return;
  const uint64_t revision = world().hierarchyRevision();
  // The cached pointers hold only for this button and this state of the tree; a new revision means
  // children may have come or gone, so everything is looked up again.
  if (painted.button != b || painted.revision != revision) {
    painted.button = b;
    painted.revision = revision;
    painted.plate = b->gameObject().getComponent<Image>();
    painted.children.clear();
    // Direct children only: an icon or label nested deeper is not painted.
    for (GameObject* child : b->gameObject().children())
      painted.children.emplace_back(child->getComponent<Image>(), child->getComponent<Text>());
  }
  // The plate: the button's own tint colour, so a press still shows and then returns to this.
  b->colors.normalColor = on ? ActiveColor : IdleColor;
  // While the button is held its plate is left alone, so that the press tint is not painted over.
  if (!b->pressed())
    if (painted.plate) painted.plate->color = b->colors.normalColor;
  const Color ink = on ? ActiveInkColor : IdleInkColor;
  for (auto [img, txt] : painted.children) {
    if (img) img->color = ink;
    if (txt) txt->color = ink;
  }
}

}  // namespace cr
