/*
 * Shows and hides the no-network notice; only closing touches the time scale.
 */
#include "ads/UiAdNoWebManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

void UiAdNoWebManager::ShowNoNetInfo() {
  if (!_uINoWebConectionHolder) return log::error("UiAdNoWebManager: no notice to show");
  _uINoWebConectionHolder->setActive(true);
}

void UiAdNoWebManager::CloseNoNetInfo() {
  if (_uINoWebConectionHolder) _uINoWebConectionHolder->setActive(false);
  // Runs even without a notice, so the game can't stay stopped.
  world().time().timeScale = 1.f;
}

}  // namespace cr
