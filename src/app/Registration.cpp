/*
 * Fills the global component registry by passing it to one function per subsystem, once per
 * process. A new subsystem needs both a declaration and a call here.
 */
#include "app/Registration.h"

#include "platform/core/Registry.h"

namespace cr {

// One registration function per subsystem folder, each in that folder's registration file.
void registerCoreComponents(ComponentRegistry&);
// Declared here instead of through headers, so a name or parameter that differs from the
// definition shows up only when linking.
void registerRenderComponents(ComponentRegistry&);
void registerUiComponents(ComponentRegistry&);
void registerAudioComponents(ComponentRegistry&);
void registerPhysicsComponents(ComponentRegistry&);
void registerVehicleComponents(ComponentRegistry&);
void registerProgressComponents(ComponentRegistry&);
void registerOnlineComponents(ComponentRegistry&);
void registerAdsComponents(ComponentRegistry&);
void registerLevelComponents(ComponentRegistry&);
void registerAutopilotComponents(ComponentRegistry&);
void registerMenusComponents(ComponentRegistry&);
void registerHazardsComponents(ComponentRegistry&);
void registerShopComponents(ComponentRegistry&);
void registerSettingsComponents(ComponentRegistry&);

void registerAllComponents() {
  // Each Game constructor calls this, so later games in the same process return early: a content
  // check of three templates and two scenes builds five games, and only the first registers.
  static bool done = false;
  if (done) return;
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
