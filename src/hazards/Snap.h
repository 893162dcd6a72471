#pragma once
// A course-layout aid: a layout tool calls snapToGrid() while it edits a course, putting the object
// on whole metres so pieces meet exactly. It does nothing while the game runs.
#include "platform/core/Component.h"

namespace cr {

class Snap : public Component {
 public:
  // World position rounded per axis to the nearest whole metre, halves to the even one (0.5 -> 0,
  // 1.5 -> 2, -2.5 -> -2).
  void snapToGrid();
};

}  // namespace cr
