/*
 * Finds the effect object and the camera, then sets both from one stored flag. awake does the
 * first lookup, and Apply repeats it for whatever is still missing, so a later call can succeed
 * where the first did not. Both targets are resolved before either is changed, so a failed lookup
 * does not leave them half switched.
 */
#include "settings/PostProcessingManager.h"

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"

namespace cr {

void PostProcessingManager::awake() {
  _cameraRenderer = findComponent<Camera>(world(), names::MainCamera);
  _postProccesing = world().find(names::PostProcessing);
  Apply();
}

void PostProcessingManager::Apply() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("PostProcessingManager: no preference store");
  const int on = prefs->getInt(keys::PostProcessing);
  if (on != 0 && on != 1) return;
  // The cached object may have been destroyed since the last call, so the world is asked about it
  // before it is used.
  if (!_postProccesing || !world().alive(_postProccesing)) _postProccesing = world().find(names::PostProcessing);
  if (!_postProccesing || _postProccesing->children().empty())
    return log::error("PostProcessingManager: no \"PostProcessing\" object with a child");
  if (!_cameraRenderer) _cameraRenderer = findComponent<Camera>(world(), names::MainCamera);
  if (!_cameraRenderer) return log::error("PostProcessingManager: no camera on \"Main Camera\"");
  _postProccesing->children().front()->setActive(on == 1);
  _cameraRenderer->postProcessing = on == 1;
}

}  // namespace cr
