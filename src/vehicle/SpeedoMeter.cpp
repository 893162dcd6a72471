/*
 * Formats the car's ScaledSpeed without decimals, using the world's culture or the invariant one
 * when there is none, and writes it to the label on every update. A missing car or label is logged
 * each time and nothing is written.
 */
#include "vehicle/SpeedoMeter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Culture.h"
#include "platform/ui/UiGraphics.h"
#include "vehicle/CarController.h"

namespace cr {

void SpeedoMeter::awake() {
  if (_speedoMeterText.empty()) _speedoMeterText = "Km/H : ";
}

void SpeedoMeter::update() {
  if (!_carControler) return log::error("SpeedoMeter: no car controller set on '" + gameObject().name() + "'");
  if (!_speedDisplay) return log::error("SpeedoMeter: no speed label set on '" + gameObject().name() + "'");
  const Culture* c = world().services().culture;
  _speedDisplay->text = (c ? *c : Culture::invariant()).formatFloat(_carControler->ScaledSpeed, "0");
}

}  // namespace cr
