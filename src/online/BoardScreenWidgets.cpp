#include "online/BoardScreenWidgets.h"

#include <cstdio>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr::boardui {

Place topStrip(float top, float height, float inset) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * inset, height}};
}

Place fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}}; }

GameObject* object(World& w, const std::string& name, GameObject* parent, const Place& at) {
  GameObject* o = w.createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = at.anchorMin;
  rt->anchorMax = at.anchorMax;
  rt->pivot = at.pivot;
  rt->anchoredPosition = at.position;
  rt->sizeDelta = at.size;
  return o;
}

Image* image(GameObject* o, const char* sprite, Color color, bool raycastTarget) {
  Image* img = o->addComponent<Image>();
  AssetStore* assets = o->world().assets();
  img->sprite = sprite && assets ? assets->get<Sprite>(sprite) : nullptr;
  img->color = color;
  img->raycastTarget = raycastTarget;
  return img;
}

Text* label(World& w, GameObject* parent, const std::string& name, const std::string& text, const Place& at,
            float fontSize, Color color, TextAnchor align) {
  Text* t = object(w, name, parent, at)->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

Button* button(World& w, GameObject* parent, const std::string& name, const std::string& caption, const Place& at,
               Color fillColor, Color textColor, std::function<void()> onClick, bool back) {
  GameObject* o = object(w, name, parent, at);
  Image* bg = image(o, "pill", fillColor);
  auto* b = o->addComponent<Button>();
  b->targetGraphic = bg;
  b->colors.normalColor = fillColor;
  b->colors.pressedColor = {fillColor.r * 0.85f, fillColor.g * 0.85f, fillColor.b * 0.85f, fillColor.a};
  b->cancel = back;
  b->onClick.addListener([f = std::move(onClick)](const EventArg&) { f(); });
  label(w, o, "Label", caption, fill(), 40, textColor);
  return b;
}

std::string lapTime(int64_t ms) {
  if (ms < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return buf;
}

}  // namespace cr::boardui
