/*
 * Polls the world's time scale on each update and deactivates its own object; nothing here
 * reactivates it.
 */
#include "menus/DisableOnPause.h"

#include "platform/core/World.h"

namespace cr {

void DisableOnPause::update() {
  if (world().time().timeScale < 0.9f) gameObject().setActive(false);
}

}  // namespace cr
