/*
 * Turns a stored scene name into one the build order can load. loadStoredScene resolves the stored
 * name first, then the fallback through the same storedSceneToOpen check, and requests a load only
 * when one of them yields a name; an empty string signals that nothing opens.
 */
#include "level/SceneFlow.h"

#include "platform/core/Log.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

namespace {

constexpr int kLastLevel = MainLevelManager::kLevelArrayLength - 1;  // 42 levels a room

}  // namespace

int nextBuildIndex(const World& world, int index) {
  const int count = int(world.buildOrder().size());
  // The lower bound matters: a failed lookup's -1 would otherwise become index 0, the first scene.
  return index >= 0 && index + 1 < count ? index + 1 : -1;
}

std::string storedSceneToOpen(const World& world, const std::string& stored) {
  const std::vector<std::string>& order = world.buildOrder();
  if (order.empty() || world.buildIndexOf(stored) >= 0) return stored;
  for (const Difficulty& d : difficulties()) {
    const std::string room = "Level" + std::string(d.name);
    if (stored != room + std::to_string(kLastLevel + 1)) continue;
    const int last = world.buildIndexOf(room + std::to_string(kLastLevel));
    if (last < 0) return "";
    const int next = nextBuildIndex(world, last);
    // If level 42 sits at index 41 of 42 scenes, next is -1 and index 41 is opened.
    return order[std::size_t(next >= 0 ? next : last)];
  }
  return "";
}

void loadStoredScene(World& world, const std::string& stored, const std::string& fallback, const char* who) {
  std::string scene = storedSceneToOpen(world, stored);
  if (scene.empty()) {
    scene = storedSceneToOpen(world, fallback);
    log::error(std::string(who) + ": the game has no scene '" + stored + "'" +
               (scene.empty() ? std::string("; nothing is opened") : "; opening " + scene + " instead"));
    if (scene.empty()) return;
  }
  world.loadScene(scene);
}

}  // namespace cr
