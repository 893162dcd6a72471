/*
 * Colours its own image by the medal of the level its parent toggle stands for, or deactivates its
 * object when there is none. The level number is read from the toggle's object name.
 */
#include "menus/LevelMedalIcon.h"

#include <charconv>

#include "menus/LevelManager1.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

// LevelManager1 must have been enabled first: until then medalOf gives None and the icon would
// hide itself.
void LevelMedalIcon::start() {
  auto* toggle = gameObject().getComponentInParent<Toggle>();
  auto* select = gameObject().getComponentInParent<LevelManager1>();
  auto* image = gameObject().getComponent<Image>();
  if (!toggle || !select || !image) return;
  const std::string& name = toggle->gameObject().name();
  int level = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
  const Medal m = ec == std::errc() && end == name.data() + name.size() ? select->medalOf(level) : Medal::None;
  if (m == Medal::None) {
    gameObject().setActive(false);
    return;
  }
  image->color = m == Medal::Gold ? _gold : m == Medal::Silver ? _silver : _bronze;
}

}  // namespace cr
