/*
 * Assembles a board-screen button from a node, a painted background, a Button component and a
 * label, and formats lap times.
 */
#include "online/BoardScreenWidgets.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr::boardui {

Button* button(World& w, GameObject* parent, const std::string& name, const std::string& caption,
               const uibuild::Place& at, Color fillColor, Color textColor, std::function<void()> onClick, bool back) {
  using namespace uibuild;
  GameObject* o = node(w, parent, name, at);
  Image* bg = paint(o, "pill", fillColor, true);
  auto* b = o->addComponent<Button>();
  b->targetGraphic = bg;
  b->colors.normalColor = fillColor;
  // The pressed colour is 85% of the fill with the same alpha.
  b->colors.pressedColor = {fillColor.r * 0.85f, fillColor.g * 0.85f, fillColor.b * 0.85f, fillColor.a};
  b->cancel = back;
  // onClick must hold a callable, as it is called without a check.
  b->onClick.addListener([f = std::move(onClick)](const EventArg&) { f(); });
  label(w, o, "Label", stretched(), caption, 40, textColor);
  return b;
}

std::string lapTime(int64_t ms) {
  if (ms < 0) return "-";
  char buf[32];
  // 65042 ms gives 1 minute, 65 % 60 = 5 seconds and 42 ms. Minutes do not roll over into hours:
  // 3600000 ms prints "60:00.000".
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return buf;
}

}  // namespace cr::boardui
