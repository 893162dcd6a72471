#pragma once
// What the user interface shows: images (sprite, colour, fill) and text labels. The renderer reads
// these each frame; game code sets them directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

// A picture by name: a file under content/sprites/ or one the game draws itself.
class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";
  int width = 0, height = 0;
  // width*height*4, top row first; empty: a plain white quad. Read it through pixels(): a sprite
  // the game draws itself is painted there on first use (a run that never draws it never pays).
  mutable std::vector<uint8_t> rgba;

  const std::vector<uint8_t>& pixels() const {
    if (_paint) {
      auto paint = std::move(_paint);
      _paint = nullptr;
      paint(rgba);
    }
    return rgba;
  }
  // paint fills rgba (width and height are set already) the first time pixels() is read.
  void paintOnFirstUse(std::function<void(std::vector<uint8_t>& rgba)> paint) { _paint = std::move(paint); }

 private:
  mutable std::function<void(std::vector<uint8_t>&)> _paint;
};

enum class ImageFill { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 4 };

class Image : public Component {
 public:
  Sprite* sprite = nullptr;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  ImageFill fillMethod = ImageFill::None;
  float fillAmount = 1.f;  // 0..1 of the fill method
  int fillOrigin = 0;      // which edge or angle the fill starts from
  bool fillClockwise = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label. Inline tags: "<size=28px>", "<voffset=-0.2em>", "<sprite=16>", "</size>", "<b>".
class Text : public Component {
 public:
  std::string text;
  float fontSize = 36;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool raycastTarget = false;
  // true: a line too wide for the rectangle makes the whole label smaller instead of wrapping
  // (counters, times: "999,999" stays one number).
  bool shrinkToFit = false;
  // A rim of outlineColor outlineWidth reference pixels wide drawn round every glyph, so a label
  // reads on any floor (alpha 0: none).
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 3;
};

}  // namespace cr
