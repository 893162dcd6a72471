/*
 * Binds the four axle fields to their names, so that an axle can be filled in as a nested record.
 */
#include "vehicle/AxleInfo.h"

#include "platform/core/Registry.h"

namespace cr {

void AxleInfo::reflect(StructFields<AxleInfo>& f) {
  f.field("leftWheel", &AxleInfo::leftWheel)
      .field("rightWheel", &AxleInfo::rightWheel)
      .field("motor", &AxleInfo::motor)
      .field("steering", &AxleInfo::steering);
}

}  // namespace cr
