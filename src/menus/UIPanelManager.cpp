/*
 * Switches the pause and game-over panels together with the camera's touch area, and reports each
 * real opening to the run. Escape goes through PauseKey(), which picks between the same public
 * methods that other callers can use directly. Opening first asks levelFinished(); closing has no
 * such condition, so an open panel can still be closed after the finish.
 */
#include "menus/UIPanelManager.h"

#include "game/GameTaps.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "level/FinishLine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"
#include "platform/ui/UiNavigation.h"
#include "vehicle/RunReporter.h"

namespace cr {

void UIPanelManager::awake() {
  if (!_cameraRotatorActivator) _cameraRotatorActivator = world().find(names::CameraRotatorActivator);
  _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
}

void UIPanelManager::update() {
  // Escape that closed a dropdown or pressed a panel's cancel button is used up.
  if (!world().input().keyDown("escape") || UiNavigator::backUsed(world())) return;
  // Posted for each accepted press, even one that PauseKey() then ignores because the game-over
  // panel is up.
  postGameTap(world(), "key:pause");
  PauseKey();
}

void UIPanelManager::PauseKey() {
  if (_uIPausePanel && _uIPausePanel->activeSelf()) UIPausePanelDisactivator();
  else if (!_uIGameOverPanel || !_uIGameOverPanel->activeSelf()) UIPausePanelActivator();
}

// A lookup that found nothing in awake() is repeated on each call, so a finish line that appears
// later is still picked up.
bool UIPanelManager::levelFinished() {
  if (!_finishLine) _finishLine = findComponent<FinishLine>(world(), names::FinishLine);
  if (!_finishLine) {
    log::error("UIPanelManager: no FinishLine found under \"FinishLine\"");
    return true;  // unknown: keep the panels shut rather than pause a finished level
  }
  return _finishLine->IsFinished;
}

void UIPanelManager::setCameraTouch(bool on) {
  if (_cameraRotatorActivator) _cameraRotatorActivator->setActive(on);
}

void UIPanelManager::UIPausePanelActivator() {
  if (levelFinished() || !_uIPausePanel) return;
  // Read before the panel is switched on: activating a panel that is already open must not post a
  // second "panel" event.
  const bool wasShown = _uIPausePanel->activeSelf();
  _uIPausePanel->setActive(true);
  setCameraTouch(false);
  if (!wasShown) RunReporter::post(world(), "panel", {{"name", "pause"}});
}

void UIPanelManager::UIPausePanelDisactivator() {
  if (_uIPausePanel) _uIPausePanel->setActive(false);
  setCameraTouch(true);
}

void UIPanelManager::UIGameOverPanelActivator() {
  if (levelFinished() || !_uIGameOverPanel) return;
  const bool wasShown = _uIGameOverPanel->activeSelf();
  _uIGameOverPanel->setActive(true);
  setCameraTouch(false);
  if (!wasShown) RunReporter::post(world(), "panel", {{"name", "gameOver"}});
}

void UIPanelManager::UIGameOverPanelDisactivator() {
  if (_uIGameOverPanel) _uIGameOverPanel->setActive(false);
  setCameraTouch(true);
}

void UIPanelManager::ExitGame() {
  if (Device* d = world().services().device) d->requestQuit();
  else log::error("UIPanelManager.ExitGame: no device to quit");
}

}  // namespace cr
