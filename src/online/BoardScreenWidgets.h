#pragma once
// The colours and the button of the game's own board screens, which are made in code (they open
// over any scene, from the game-services platform; the builders are platform/ui/UiBuilder.h). Sizes and positions are
// reference pixels of the 1920x1080 canvas; the colours follow the menu: dark rounded panels, yellow accents.
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

class Button;
class GameObject;
class RectTransform;
class World;

namespace boardui {

inline constexpr Color kPanel{0.09f, 0.14f, 0.24f, 1};
inline constexpr Color kRow{0.15f, 0.21f, 0.34f, 1};
inline constexpr Color kRowAlt{0.12f, 0.18f, 0.3f, 1};
inline constexpr Color kRowPressed{0.2f, 0.28f, 0.42f, 1};
inline constexpr Color kHighlight{0.98f, 0.76f, 0.16f, 1};   // the player's own row
inline constexpr Color kOnHighlight{0.16f, 0.1f, 0.04f, 1};  // text on a yellow row or button
inline constexpr Color kAccent{1, 0.86f, 0.24f, 1};
inline constexpr Color kTextColor{1, 1, 1, 1};
inline constexpr Color kDim{0.72f, 0.77f, 0.86f, 1};

// A pill button with its caption in a "Label" child; `back` makes Escape and the gamepad's B press it.
Button* button(World& w, GameObject* parent, const std::string& name, const std::string& caption,
               const uibuild::Place& at, Color fill, Color textColor, std::function<void()> onClick, bool back = false);

// Whole milliseconds as "m:ss.mmm" ("1:05.042"); "-" for a negative score (no time).
std::string lapTime(int64_t ms);

}  // namespace boardui
}  // namespace cr
