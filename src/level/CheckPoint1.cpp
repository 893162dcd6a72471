#include "level/CheckPoint1.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/CheckpointManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "progress/MainLevelManager.h"
#include "vehicle/RunReporter.h"

namespace cr {

void CheckPoint1::start() {
  CheckpointReached = false;
  _checkpointManager = findComponent<CheckpointManager>(world(), names::CheckpointManager);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void CheckPoint1::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(names::PlayerTag)) return;
  // References missing before the first frame are looked up again; without them nothing changes.
  if (!_checkpointManager) _checkpointManager = findComponent<CheckpointManager>(world(), names::CheckpointManager);
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_checkpointManager || !_mainLevelManager) {
    log::error("CheckPoint1 '" + gameObject().name() + "': no CheckpointManager or MainLevelManager in the scene");
    return;
  }
  if (_checkpointManager->isRestartGate(gameObject())) return;  // the car starts here after a restart
  // A later gate overwrites an earlier one: the restart point is always the last one passed.
  _mainLevelManager->LastCheckpointName = gameObject().name();
  _checkpointManager->_checkpointPos = &transform();
  _mainLevelManager->CheckpointActive = true;
  _checkpointManager->CheckpointReached = true;
  CheckpointReached = true;
  if (_checkpointRenderer)
    if (Material* m = _checkpointRenderer->material(0)) m->color = Color::fromBytes(141, 195, 32, 255);  // lit: green
  RunReporter::post(world(), "checkpoint", {{"name", gameObject().name()}});
}

void CheckPoint1::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag(names::PlayerTag) && _checkpointManager)
    _checkpointManager->leftRestartGate(gameObject());
}

}  // namespace cr
