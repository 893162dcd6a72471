/*
 * Registers one component per world in a mutex-guarded map, so that a later copy in the same world
 * finds the entry taken and has its own object destroyed.
 */
#include "progress/DontDestroyMainLVManager.h"

#include <map>
#include <mutex>

#include "platform/core/World.h"

namespace cr {

namespace {
std::mutex g_keepersLock;
std::map<const World*, DontDestroyMainLVManager*> g_keepers;  // one surviving copy per world
}  // namespace

DontDestroyMainLVManager* DontDestroyMainLVManager::Instance(const World& world) {
  std::lock_guard lock(g_keepersLock);
  auto it = g_keepers.find(&world);
  return it == g_keepers.end() ? nullptr : it->second;
}

void DontDestroyMainLVManager::awake() {
  {
    std::lock_guard lock(g_keepersLock);
    // For a world not yet in the map this adds a null entry, which the object then fills with
    // itself.
    DontDestroyMainLVManager*& keeper = g_keepers[&world()];
    if (keeper && keeper != this) {
      world().destroy(&gameObject());
      return;
    }
    keeper = this;
  }
  world().dontDestroyOnLoad(&gameObject());
}

void DontDestroyMainLVManager::onDestroy() {
  std::lock_guard lock(g_keepersLock);
  auto it = g_keepers.find(&world());
  // A copy turned away in awake() is not the registered one, so its destruction must leave the
  // survivor's entry in place.
  if (it != g_keepers.end() && it->second == this) g_keepers.erase(it);
}

}  // namespace cr
