/*
 * Starts a one-shot wait on the first frame that ends by activating the confirm button.
 */
#include "ads/UiAdNoWebButtonAfterTime.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cr {

void UiAdNoWebButtonAfterTime::start() {
  if (!_confirmButton) return log::error("UiAdNoWebButtonAfterTime: no confirm button");
  startRoutine(showButtonLater());
}

Routine UiAdNoWebButtonAfterTime::showButtonLater() {
  // Nothing here hides the button, so the scene must hold it inactive.
  co_await WaitRealSeconds{_inactiveButtonTime};
  _confirmButton->setActive(true);
}

}  // namespace cr
