/*
 * Polls the car's speed each frame and turns it into label text. Missing references are reported
 * in start, after which update does nothing.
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

void SpeedoMeter::start() {
  if (!_carControler) log::error("SpeedoMeter: no car controller set on '" + gameObject().name() + "'");
  else if (!_speedDisplay) log::error("SpeedoMeter: no speed label set on '" + gameObject().name() + "'");
}

void SpeedoMeter::update() {
  if (!_carControler || !_speedDisplay) return;  // logged once where it started
  const Culture* c = world().services().culture;
  // Without a culture service the invariant culture formats the number, so the label still works.
  const std::string& shown = _shown.format(c ? *c : Culture::invariant(), _carControler->ScaledSpeed, "0");
  // Written only when the text differs, so a steady speed leaves the label untouched.
  if (_speedDisplay->text != shown) _speedDisplay->text = shown;
}

}  // namespace cr
