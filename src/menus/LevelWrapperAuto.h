#pragma once
// Places the level grid (its own layout rectangle) once, before its first frame, so that the band
// of six levels holding the remembered level is in view. The seven band positions are vertical
// offsets in reference pixels set in the scene. When the grid is a scroll view's content, the
// offset is kept inside the range the view can scroll, so no empty space shows below the grid.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class LevelManager1;
class RectTransform;

class LevelWrapperAuto : public Component {
 public:
  void awake() override;
  void start() override;
  // Moves the grid to the band of levelSelected (1..42).
  void LayoutRectPos(int levelSelected);

  int32_t _0To6RectPos = 0, _6To12RectPos = 0, _12To18RectPos = 0, _18To24RectPos = 0, _24To30RectPos = 0,
          _30To36RectPos = 0, _36To42RectPos = 0;

 private:
  LevelManager1* _levelManager = nullptr;  // on this object or its nearest parent
  RectTransform* _layoutRect = nullptr;    // its own
};

}  // namespace cr
