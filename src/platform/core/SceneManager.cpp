/*
 * Resolves build indices to scene names, holds one requested name until it is taken, and swaps
 * scenes through the installed loader. A request only stores the name: the caller must take it
 * with takePending and pass it to load. The build order and loader must be set beforehand, or
 * index requests and loads end in a log line.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

int SceneManager::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < _buildOrder.size(); ++i)
    if (_buildOrder[i] == name) return int(i);
  return -1;
}

void SceneManager::request(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(_buildOrder.size())) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build order");
    return;
  }
  _pending = _buildOrder[std::size_t(buildIndex)];
}

std::string SceneManager::takePending() {
  std::string name;
  // Swapping with an empty string clears the request as it is handed out, so one request cannot be
  // taken twice.
  name.swap(_pending);
  return name;
}

bool SceneManager::load(World& world, const std::string& name) {
  if (!_loader) {
    log::error("Scene '" + name + "' couldn't be loaded: no scene loader");
    return false;
  }
  std::vector<GameObject*> roots;
  std::string error;
  if (!_loader(world, name, roots, error)) {
    world.discardStaged(roots);  // whatever the failed load built never came to life
    std::string msg = "Scene '" + name + "' couldn't be loaded: " + error;
    if (!_active.empty()) msg += " (staying in '" + _active + "')";
    std::size_t start = 0;
    for (std::size_t nl; (nl = msg.find('\n', start)) != std::string::npos; start = nl + 1)
      log::error(msg.substr(start, nl - start));
    log::error(msg.substr(start));
    return false;
  }
  // Nothing is unloaded until the loader has succeeded; _active changes before bringToLife, so
  // activeName already gives the new scene there.
  world.unloadScene();
  _active = name;
  world.sceneStarting();
  world.bringToLife(roots);
  if (world.onSceneLoaded) world.onSceneLoaded(world);
  return true;
}

}  // namespace cr
