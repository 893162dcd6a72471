/*
 * Activates the notice object when CoinNewCollision reports a pickup; a missing or destroyed one
 * is logged and skipped.
 */
#include "level/CoinGetInfoManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

void CoinGetInfoManager::CoinHolderActivator() {
  if (!_coinGetInfoHolder || !world().alive(_coinGetInfoHolder)) {
    log::error("CoinGetInfoManager: no notice object set");
    return;
  }
  _coinGetInfoHolder->setActive(true);
}

}  // namespace cr
