#pragma once
// Building user-interface objects in code, for screens that open over any scene (the test advert,
// the board screens) rather than coming from a scene file. Positions and sizes are reference
// pixels of the 1920x1080 canvas, as on a RectTransform.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

class GameObject;
class World;

namespace uibuild {

// A rectangle in its parent: anchors, pivot, position and size as on a RectTransform.
struct Place {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position{}, size{100, 100};
};

Place centred(Vec2 position, Vec2 size);
Place fromTopLeft(Vec2 position, Vec2 size);
Place fromTopRight(Vec2 position, Vec2 size);
Place fromBottomLeft(Vec2 position, Vec2 size);
// The parent's whole rectangle, `inset` pixels in from each side.
Place stretched(Vec2 inset = {});
// Full width of the parent at `top` pixels below its top edge, `height` high, `inset` in from
// each side.
Place topStrip(float top, float height, float inset = 0);

// A new object with a RectTransform at `at`.
GameObject* node(World& w, GameObject* parent, const std::string& name, const Place& at);
// An Image of the sprite by name ("rounded", "pill"; none when the world has no assets, as in
// tests); only an image that takes touches stops them reaching what lies below.
Image* paint(GameObject* o, const char* sprite, Color color, bool takesTouches = false);
Text* label(World& w, GameObject* parent, const std::string& name, const Place& at, const std::string& text,
            float fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter);

}  // namespace uibuild
}  // namespace cr
