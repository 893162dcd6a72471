#pragma once
// A sticker template shows either as a picture (copied into the garage's user interface) or as a
// decal on a car (copied under a car's sticker holder): on creation it keeps the one that fits
// where it was put, and gives the decal the picture's sprite as its texture.
#include "platform/core/Component.h"

namespace cr {

class Image;
class MeshRenderer;

class StickerDecal : public Component {
 public:
  Image* _picture = nullptr;       // scene value: the user-interface picture
  MeshRenderer* _decal = nullptr;  // scene value: the flat mesh drawn on the car

  void awake() override;
};

}  // namespace cr
