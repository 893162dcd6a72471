#pragma once
// The culture the level's labels write numbers in: the device's, or the invariant one in a world
// built without device services (tests, tools).
#include "platform/core/World.h"
#include "platform/services/Culture.h"

namespace cr {

inline const Culture& cultureOf(World& world) {
  return world.services().culture ? *world.services().culture : Culture::invariant();
}

}  // namespace cr
