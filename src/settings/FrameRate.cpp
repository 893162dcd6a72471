#include "settings/FrameRate.h"

#include "platform/render/Render.h"

namespace cr {

void FrameRate::start() {
  // A world without rendering (a bare test world) has no frame rate to set.
  if (QualitySettings* q = QualitySettings::of(world())) q->setTargetFrameRate(kTargetFrameRate);
}

}  // namespace cr
