#pragma once
// Start-up checker of the preference store: before its first frame (each time a scene carrying it
// starts) it writes the defaults of keys that are missing and repairs two known bad values.
#include "platform/core/Component.h"

namespace cr {

class PreferenceCheckerManager : public Component {
 public:
  void start() override;
};

}  // namespace cr
