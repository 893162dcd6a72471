/*
 * Starts a coroutine on each enable that waits and then deactivates the component's own object.
 */
#include "level/CoinGetInfoHolderAutoHide.h"

#include "platform/core/GameObject.h"

namespace cr {

void CoinGetInfoHolderAutoHide::onEnable() { startRoutine(hideLater()); }

Routine CoinGetInfoHolderAutoHide::hideLater() {
  co_await WaitSeconds{_disableAfterTime};
  gameObject().setActive(false);
}

}  // namespace cr
