#pragma once
// How a replay names the button a tap pressed: "button:" + the object's path from its root
// ("Canvas/PausePanel/Resume") + "#" + its place among the shown buttons of that path, so two
// buttons of one name stay apart. Both sides number the shown buttons in the world's order.
#include <string>

namespace cr {

class Button;
class World;

std::string buttonTarget(World& w, const Button& b);
// The shown button a target names, or nullptr.
Button* findButtonTarget(World& w, const std::string& target);

}  // namespace cr
