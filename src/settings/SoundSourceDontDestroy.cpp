#include "settings/SoundSourceDontDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cr {

SoundSourceDontDestroy* SoundSourceDontDestroy::instance = nullptr;

void SoundSourceDontDestroy::awake() {
  // The instance of another world (a test that built a second game) is not this run's.
  if (instance && instance != this && &instance->world() == &world() && !instance->destroyed()) {
    world().destroy(&gameObject());
    return;
  }
  instance = this;
  world().dontDestroyOnLoad(&gameObject());
}

void SoundSourceDontDestroy::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace cr
