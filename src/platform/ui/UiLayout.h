#pragma once
// User-interface layout: a Canvas scales a reference resolution (1920x1080) to the window; each
// RectTransform places a rectangle in its parent's rectangle by anchors, pivot and size. Rectangles
// are in screen pixels with the origin bottom-left; sizes and offsets are in reference pixels.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, screen pixels
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;             // higher canvases draw and receive pointers on top
  // Screen pixels per reference pixel for the current window size.
  float scaleFactor() const;
  ScreenRect screenRect() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  // pivot offset from the anchor point, reference pixels
  Vec2 sizeDelta{100, 100};

  // The rectangle on screen, ignoring rotation (rotation turns it about the pivot).
  ScreenRect screenRect() const;
  Vec2 pivotOnScreen() const;
  // Rotation about the screen normal, degrees (the object's local Z rotation and its parents').
  float screenRotation() const;
  // Whether a screen point falls inside the rotated, scaled rectangle.
  bool containsScreenPoint(Vec2 p) const;
  Canvas* canvas() const;
  // Size in reference pixels (sizeDelta plus the anchors' stretch).
  Vec2 rectSize() const;
};

// While one lives on this thread, screenRect() and screenRotation() remember each answer (and the
// local angle of each object) until it ends: for a pass that asks of every widget and so of every
// parent many times over (a raycast), when nothing moves meanwhile. The answers are computed the
// same way, so they are the same to the bit.
class ScreenRectMemo {
 public:
  ScreenRectMemo();
  ~ScreenRectMemo();
  ScreenRectMemo(const ScreenRectMemo&) = delete;
  ScreenRectMemo& operator=(const ScreenRectMemo&) = delete;
};

}  // namespace cr
