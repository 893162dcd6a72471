#pragma once
// What the user interface shows: images (sprite, colour, fill) and text labels. The renderer reads
// these each frame; game code sets them directly.
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

// A picture by name: a file under content/sprites/ or one the game draws itself.
class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width*height*4, top row first; empty: a plain white quad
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

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label. Inline tags: "<size=28px>", "<voffset=-0.2em>", "<sprite=16>", "</size>", "<b>".
class Text : public Component {
 public:
  std::string text;
  float fontSize = 36;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool raycastTarget = false;
};

}  // namespace cr
