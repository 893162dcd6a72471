#pragma once
// The one way components reach each other: a scene object by its fixed name, then a component on it.
#include <string_view>

#include "platform/core/World.h"

namespace cr {

// The first T on the active object named `object`; nullptr when either is missing.
template <class T>
T* findComponent(World& world, std::string_view object) {
  GameObject* o = world.find(object);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace cr
