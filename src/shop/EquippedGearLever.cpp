/*
 * Reads the equipped gear box's index and passes the two lever pictures at that position to the
 * GearBoxManager. If the index does not fit, it logs an error and leaves the manager's pictures
 * alone.
 */
#include "shop/EquippedGearLever.h"

#include <string>

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "vehicle/GearBoxManager.h"

namespace cr {

void EquippedGearLever::awake() {
  if (!_gearBoxManager) return log::error("EquippedGearLever: no GearBoxManager set on '" + gameObject().name() + "'");
  Preferences* prefs = world().services().prefs;
  const int n = prefs ? prefs->getInt(keys::GearBoxesEquiped) : 0;
  const std::size_t i = std::size_t(n);
  // Both lists must reach the index and hold a picture there: with 4 forward and 3 backward
  // pictures, index 3 is refused.
  if (n < 0 || i >= _forwardSprites.size() || i >= _backwardSprites.size() || !_forwardSprites[i] ||
      !_backwardSprites[i])
    return log::error("EquippedGearLever: no lever pictures for gear box " + std::to_string(n));
  _gearBoxManager->setLeverSprites(_forwardSprites[i], _backwardSprites[i]);
}

}  // namespace cr
