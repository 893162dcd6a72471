/*
 * Waits _disableTime seconds from start, then shows the failure panel and deactivates its own
 * object.
 */
#include "menus/DisableAfterTime.h"

#include "platform/core/GameObject.h"

namespace cr {

void DisableAfterTime::start() { startRoutine(giveUpLater()); }

// Disabling the object earlier cancels the wait, so the failure panel is not shown.
void DisableAfterTime::onDisable() { stopAllRoutines(); }

Routine DisableAfterTime::giveUpLater() {
  co_await WaitSeconds{float(_disableTime)};
  if (_failurePanel) _failurePanel->setActive(true);
  // Comes last because deactivation leads to onDisable, which stops this routine.
  gameObject().setActive(false);
}

}  // namespace cr
