/*
 * Writes the configured message to its label once, at start.
 */
#include "level/FinishTextDisplay.h"

#include "platform/ui/UiGraphics.h"

namespace cr {

void FinishTextDisplay::start() {
  if (_finishText) _finishText->text = _finishMessage;
}

}  // namespace cr
