#pragma once
// `--ui-dump FILE`: the interactive widgets of the running game as JSON, so scripted tests and
// tools find what to click. One object per button, toggle, slider, scroll bar, dropdown and open
// dropdown item, in hierarchy order:
//   {"name", "path" (object names from the root, joined by '/'), "type", "rect": [x, y, w, h]
//    (screen pixels, origin bottom-left), "shown" (active and on screen), "interactable",
//    "focused" (has the keyboard focus), "text" (the first label inside it, else ""), and for
//    toggles "isOn", for sliders and scroll bars "value", for dropdowns "value" and "options"}
// The document is {"screen": [width, height], "widgets": [...]}.
#include <string>

#include <nlohmann/json.hpp>

namespace cr {

class World;

nlohmann::json uiDump(World& world);
// Writes uiDump to path; false (with a log line) when the file cannot be written.
bool writeUiDump(World& world, const std::string& path);

}  // namespace cr
