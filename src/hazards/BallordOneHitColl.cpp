/*
 * Splits a player hit into two stages. The collision handler applies the immediate effects through
 * managers that awake() looked up, then starts a routine. That routine recolours the bollard at
 * once and opens the panel after the delay.
 */
#include "hazards/BallordOneHitColl.h"

#include <vector>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "menus/UIPanelManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "vehicle/CameraPriorityManager.h"

namespace cr {

void BallordOneHitColl::awake() {
  if (!_uIManager) _uIManager = findComponent<UIPanelManager>(world(), names::UIPanelManager);
  if (!_cameraPrioManager)
    _cameraPrioManager = findComponent<CameraPriorityManager>(world(), names::CameraPriorityManager);
}

void BallordOneHitColl::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->compareTag(names::PlayerTag)) return;
  Services& s = world().services();
  // A missing key reads as 0, so the phone vibrates until the player has stored the off value, 1.
  if (s.prefs && s.prefs->getInt(keys::VibrationSettings, 0) == 0 && s.device) s.device->vibrate();
  if (!_cameraPrioManager) {
    log::error("BallordOneHitColl on '" + gameObject().name() + "': no CameraPriorityManager");
    return;
  }
  _cameraPrioManager->TopDownView();
  if (Rigidbody* rb = other->getComponent<Rigidbody>()) rb->setConstraints(kFreezeAll);
  startRoutine(BallordColorPulse(&gameObject()));
}

Routine BallordOneHitColl::BallordColorPulse(GameObject* bollard) {
  // Fills each slot, so a renderer with three materials gets three pointers to the red one and no
  // part keeps its old look.
  for (MeshRenderer* r : bollard->getComponentsInChildren<MeshRenderer>())
    r->setMaterials(std::vector<Material*>(r->materialCount(), _redBollardMaterial));
  co_await WaitSeconds{kPanelDelay};
  // Checked only after the wait, so the bollard still turns red without a panel manager.
  if (!_uIManager) {
    log::error("BallordOneHitColl on '" + gameObject().name() + "': no UIPanelManager");
    co_return;
  }
  _uIManager->UIGameOverPanelActivator();
}

}  // namespace cr
