#pragma once
// The speedometer label: each frame it shows the car's ScaledSpeed (km/h) as a whole number.
// _speedoMeterText is the unit caption kept for a label beside it; the number's label holds only
// the number.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/FloatText.h"

namespace cr {

class CarController;
class Text;

class SpeedoMeter : public Component {
 public:
  CarController* _carControler = nullptr;
  Text* _speedDisplay = nullptr;
  std::string _speedoMeterText;  // "Km/H : " when left empty

  void awake() override;
  void start() override;
  void update() override;

 private:
  FloatText _shown;  // the speed as last formatted
};

}  // namespace cr
