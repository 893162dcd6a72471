/*
 * Fills the global component registry with the engine's and the game's component types, one folder
 * at a time, on the first call only.
 */
#include "app/Registration.h"

#include "platform/core/Registry.h"

namespace cr {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a call made from inside one returns at once.
  done = true;
  ComponentRegistry& r = ComponentRegistry::global();
  registerCoreComponents(r);
  registerRenderComponents(r);
  registerUiComponents(r);
  registerAudioComponents(r);
  registerPhysicsComponents(r);
  registerVehicleComponents(r);
  registerProgressComponents(r);
  registerOnlineComponents(r);
  registerAdsComponents(r);
  registerLevelComponents(r);
  registerAutopilotComponents(r);
  registerMenusComponents(r);
  registerHazardsComponents(r);
  registerShopComponents(r);
  registerSettingsComponents(r);
}

}  // namespace cr
