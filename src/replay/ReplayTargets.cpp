/*
 * Turns a button into a text target and back. Both directions build paths with pathOf and count
 * equal ones in findObjectsOfType order, so the two must change together.
 */
#include "replay/ReplayTargets.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {
std::string pathOf(const GameObject& o) {
  std::string p = o.name();
  for (const GameObject* g = o.parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}
}  // namespace

std::string buttonTarget(World& w, const Button& b) {
  const std::string path = pathOf(b.gameObject());
  int index = 0;
  for (Button* other : w.findObjectsOfType<Button>()) {
    if (other == &b) break;
    if (pathOf(other->gameObject()) == path) ++index;
  }
  return "button:" + path + "#" + std::to_string(index);
}

Button* findButtonTarget(World& w, const std::string& target) {
  if (target.rfind("button:", 0) != 0) return nullptr;
  // The last '#' is the separator, so object names may contain one themselves.
  const std::size_t hash = target.rfind('#');
  if (hash == std::string::npos || hash < 7) return nullptr;
  const std::string path = target.substr(7, hash - 7);
  int index = 0;
  try {
    index = std::stoi(target.substr(hash + 1));
  } catch (...) {
    return nullptr;
  }
  // index drops only on a path match: for "#1" the first match lowers it to 0 and the second is
  // returned.
  for (Button* b : w.findObjectsOfType<Button>())
    if (pathOf(b->gameObject()) == path && index-- == 0) return b;
  return nullptr;
}

}  // namespace cr
