/*
 * Creates interface objects from code. The placement helpers only compute anchors, pivot, position
 * and size; node applies them to a new object's RectTransform, label puts a Text on such a node,
 * and paint adds an Image to an object that already exists.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace cr::uibuild {

Place centred(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
Place fromTopLeft(Vec2 position, Vec2 size) { return {{0, 1}, {0, 1}, {0, 1}, position, size}; }
Place fromTopRight(Vec2 position, Vec2 size) { return {{1, 1}, {1, 1}, {1, 1}, position, size}; }
Place fromBottomLeft(Vec2 position, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, position, size}; }
// With the anchors on opposite corners the size is added to the parent's, so the inset counts
// twice: 20 in a parent 1000 wide gives -40, leaving 960.
Place stretched(Vec2 inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset.x, -2 * inset.y}}; }
Place topStrip(float top, float height, float inset) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * inset, height}};
}

GameObject* node(World& w, GameObject* parent, const std::string& name, const Place& at) {
  GameObject* o = w.createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = at.anchorMin;
  rt->anchorMax = at.anchorMax;
  rt->pivot = at.pivot;
  rt->anchoredPosition = at.position;
  rt->sizeDelta = at.size;
  return o;
}

Image* paint(GameObject* o, const char* sprite, Color color, bool takesTouches) {
  Image* img = o->addComponent<Image>();
  AssetStore* assets = o->world().assets();
  // Without a sprite name or an asset store the image is still made, with a null sprite.
  img->sprite = sprite && assets ? assets->get<Sprite>(sprite) : nullptr;
  img->color = color;
  img->raycastTarget = takesTouches;
  return img;
}

Text* label(World& w, GameObject* parent, const std::string& name, const Place& at, const std::string& text,
            float fontSize, Color color, TextAnchor align) {
  Text* t = node(w, parent, name, at)->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

}  // namespace cr::uibuild
