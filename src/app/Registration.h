#pragma once

namespace cr {

class ComponentRegistry;

// Registers every component type of the engine and the game with the global registry (once).
void registerAllComponents();

// One registration function per subsystem folder, each in that folder's <Folder>Registration.cpp
// (which sits below the app and so cannot include this header). Engine modules:
void registerCoreComponents(ComponentRegistry&);
void registerRenderComponents(ComponentRegistry&);
void registerUiComponents(ComponentRegistry&);
void registerAudioComponents(ComponentRegistry&);
void registerPhysicsComponents(ComponentRegistry&);
// Game folders:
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

}  // namespace cr
