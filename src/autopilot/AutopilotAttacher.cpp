/*
 * Equips the player's object with one Autopilot, provided the scene has a racing line.
 */
#include "autopilot/AutopilotAttacher.h"

#include "autopilot/Autopilot.h"
#include "game/ObjectNames.h"
#include "level/RacingLine.h"
#include "platform/core/GameObject.h"

namespace cr {

void AutopilotAttacher::beforeStarts(World& w) {
  GameObject* player = w.find(names::Player);
  // An Autopilot already there keeps its style, so repeated calls add no second one.
  if (!player || player->getComponent<Autopilot>()) return;
  if (!w.findObjectOfType<RacingLine>()) return;
  player->addComponent<Autopilot>()->useStyle(_style);
}

}  // namespace cr
