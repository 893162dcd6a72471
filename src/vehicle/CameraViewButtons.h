#pragma once
// Marks the level's camera view buttons with the view that is on: the button of the camera the
// rig shows (the higher priority of CameraPriorityManager's two) is drawn lit, its plate in
// ActiveColor and its icon and label in ActiveInkColor; the other one stays in IdleColor with
// IdleInkColor. Checked every frame, so whatever switches the view (a button, a one-hit bollard
// forcing the top-down view) is shown at once.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class Button;
class CameraPriorityManager;
class Image;
class Text;

class CameraViewButtons : public Component {
 public:
  CameraPriorityManager* _priorityManager = nullptr;  // scene value, else "CameraPriorityManager"
  Button* _topDownButton = nullptr;                   // scene values
  Button* _freeLookButton = nullptr;
  Color ActiveColor{0.98f, 0.76f, 0.16f, 0.95f};
  Color ActiveInkColor{0.16f, 0.1f, 0.04f, 1};
  Color IdleColor{0.09f, 0.14f, 0.24f, 0.78f};
  Color IdleInkColor{1, 1, 1, 0.95f};

  void awake() override;
  void update() override;

  // True when the top-down view is the one on (false: the free view; no cameras: top-down).
  bool topDownOn() const;

 private:
  // What mark() paints on one button: its plate, and each child's image and label (either may be
  // null), looked up again only when the world's tree changed.
  struct Painted {
    const Button* button = nullptr;
    uint64_t revision = 0;
    Image* plate = nullptr;
    std::vector<std::pair<Image*, Text*>> children;
  };
  void mark(Button* b, bool on, Painted& painted);

  Painted _topDownPainted, _freeLookPainted;
};

}  // namespace cr
