/*
 * Shows and hides the finish panel and passes the hiding of the in-level widgets on to the
 * PausePanel on the same panel object. The finish line calls HideUi at once and
 * FinishPanelActivator after its delay.
 */
#include "level/FinishPanelManager.h"

#include "level/PausePanel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "vehicle/RunReporter.h"

namespace cr {

void FinishPanelManager::awake() {
  if (_finishPanelUI) pausePanel = _finishPanelUI->getComponent<PausePanel>();
}

void FinishPanelManager::FinishPanelActivator() {
  if (!_finishPanelUI || !world().alive(_finishPanelUI)) {
    log::error("FinishPanelManager: no finish panel set");
    return;
  }
  _finishPanelUI->setActive(true);
  RunReporter::post(world(), "panel", {{"name", "finish"}});
}

void FinishPanelManager::FinishPanelDisactivator() {
  if (_finishPanelUI && world().alive(_finishPanelUI)) _finishPanelUI->setActive(false);
}

void FinishPanelManager::ExitGame() {
  if (Device* d = world().services().device) d->requestQuit();
  else log::error("FinishPanelManager: no device to quit");
}

void FinishPanelManager::HideUi() {
  // The panel may have been assigned after awake, so the lookup is tried once more before giving
  // up.
  if (!pausePanel) awake();
  if (!pausePanel) {
    log::error("FinishPanelManager: the finish panel has no PausePanel to hide the widgets");
    return;
  }
  pausePanel->HideUi();
}

}  // namespace cr
