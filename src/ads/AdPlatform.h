#pragma once
// Small shared pieces of the ad components: which platform's ids to use, and the prefix of their
// log lines when the ad service is missing.
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace cr {

// True only on the second mobile platform ("iOS"); every other device (the desktop builds
// included) uses the first platform's game ids and ad units.
inline bool onIosPlatform(World& w) {
  Device* d = w.services().device;
  return d && d->platformName() == "iOS";
}

}  // namespace cr
