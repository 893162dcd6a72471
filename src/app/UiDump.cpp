/*
 * Walks the world's Selectable widgets and writes what it finds as indented JSON. writeUiDump
 * opens the file and hands the world to uiDump, which builds one object per widget with the help
 * of pathOf and typeOf and then wraps the list together with the screen size. No frame is run
 * here, so the dump shows the widgets as they stand at the moment of the call.
 */
#include "app/UiDump.h"

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {

std::string pathOf(const GameObject& o) {
  std::string p = o.name();
  for (const GameObject* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
  return p;
}

// The first cast that matches wins, so a kind derived from another one in this list must be tested
// before its base. Anything else reports plain "Selectable".
const char* typeOf(const Selectable& s) {
  if (dynamic_cast<const Button*>(&s)) return "Button";
  if (dynamic_cast<const Toggle*>(&s)) return "Toggle";
  if (dynamic_cast<const Slider*>(&s)) return "Slider";
  if (dynamic_cast<const Scrollbar*>(&s)) return "Scrollbar";
  if (dynamic_cast<const Dropdown*>(&s)) return "Dropdown";
  if (dynamic_cast<const DropdownItem*>(&s)) return "DropdownItem";
  return "Selectable";
}

}  // namespace

nlohmann::json uiDump(World& world) {
  const ScreenInfo screen = world.screen();
  UiNavigator* nav = UiNavigator::of(world);
  // Without a navigator focus stays null, and every widget reports "focused" as false.
  Selectable* focus = nav ? nav->focused(world) : nullptr;
  nlohmann::json widgets = nlohmann::json::array();
  for (Selectable* s : world.findObjectsOfType<Selectable>()) {
    GameObject& o = s->gameObject();
    auto* rt = o.getComponent<RectTransform>();
    ScreenRect r = rt ? rt->screenRect() : ScreenRect{};
    // The comparisons are strict, so a widget that only touches an edge is off screen: on a 1280
    // wide screen x = 1280 fails, and so does x = -50 with w = 50.
    const bool onScreen =
        r.w > 0 && r.h > 0 && r.x < float(screen.width) && r.y < float(screen.height) && r.x + r.w > 0 && r.y + r.h > 0;
    Text* label = nullptr;
    // A dropdown's own caption takes precedence; the search through the children is the fallback
    // when it has none.
    if (auto* d = dynamic_cast<Dropdown*>(s)) label = d->captionText;
    if (!label) label = o.getComponentInChildren<Text>();
    nlohmann::json w = {{"name", o.name()},
                        {"path", pathOf(o)},
                        {"type", typeOf(*s)},
                        {"rect", {r.x, r.y, r.w, r.h}},
                        {"shown", s->isActiveAndEnabled() && onScreen},
                        {"interactable", s->interactable},
                        {"focused", s == focus},
                        {"text", label ? label->text : ""}};
    if (auto* t = dynamic_cast<Toggle*>(s)) w["isOn"] = t->isOn;
    if (auto* sl = dynamic_cast<Slider*>(s)) w["value"] = sl->value;
    if (auto* sb = dynamic_cast<Scrollbar*>(s)) w["value"] = sb->value;
    if (auto* d = dynamic_cast<Dropdown*>(s)) {
      w["value"] = d->value;
      w["options"] = d->options;
    }
    widgets.push_back(std::move(w));
  }
  return {{"screen", {screen.width, screen.height}}, {"widgets", std::move(widgets)}};
}

bool writeUiDump(World& world, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  if (out) out << uiDump(world).dump(2) << "\n";
  // A failed open skips the dump above and ends here as well.
  if (!out) {
    log::error("Could not write the UI dump to " + path);
    return false;
  }
  return true;
}

}  // namespace cr
