/*
 * Keeps another object's active state opposite to this component's enabled state, leaving alone a
 * target that is unset or no longer alive.
 */
#include "menus/ItemDisable.h"

#include "platform/core/World.h"

namespace cr {

void ItemDisable::onEnable() {
  if (_uIItemDisplay && world().alive(_uIItemDisplay)) _uIItemDisplay->setActive(false);
}

void ItemDisable::onDisable() {
  if (_uIItemDisplay && world().alive(_uIItemDisplay)) _uIItemDisplay->setActive(true);
}

}  // namespace cr
