/*
 * Gathers lamp transforms depth first, parents before their children, and later switches them by
 * position in that list.
 */
#include "vehicle/LampSwitch.h"

#include "platform/core/GameObject.h"

namespace cr {

namespace {
void collectActive(GameObject& o, std::vector<Transform*>& out) {
  for (GameObject* ch : o.children()) {
    if (!ch->activeSelf()) continue;  // an inactive object hides its subtree too
    out.push_back(&ch->transform());
    collectActive(*ch, out);
  }
}
}  // namespace

// Call this while the lamps are still shown: one that is hidden now is left out and switchLamps
// will not reach it.
std::vector<Transform*> collectLamps(GameObject& owner) {
  std::vector<Transform*> out{&owner.transform()};
  collectActive(owner, out);
  return out;
}

void switchLamps(const std::vector<Transform*>& lamps, bool lit) {
  // Starts at 1 because entry 0 is the owner, which must stay active; a list of one or none
  // switches nothing.
  for (std::size_t i = 1; i < lamps.size(); ++i) lamps[i]->gameObject().setActive(lit);
}

}  // namespace cr
