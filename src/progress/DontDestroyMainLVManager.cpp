/*
 * Registers the first copy to awake and destroys the whole object of a later one.
 */
#include "progress/DontDestroyMainLVManager.h"

#include "platform/core/World.h"

namespace cr {

DontDestroyMainLVManager* DontDestroyMainLVManager::instance = nullptr;

void DontDestroyMainLVManager::awake() {
  if (instance && instance != this) {
    world().destroy(&gameObject());
    return;
  }
  instance = this;
  world().dontDestroyOnLoad(&gameObject());
}

void DontDestroyMainLVManager::onDestroy() {
  // A destroyed duplicate must leave the survivor's pointer alone.
  if (instance == this) instance = nullptr;
}

}  // namespace cr
