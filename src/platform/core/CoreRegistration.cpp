// Registration of the core module's scene components: the animation player.
#include "platform/core/Animation.h"
#include "platform/core/Registry.h"

namespace cr {

void registerCoreComponents(ComponentRegistry& r) {
  r.add<Animator>("Animator").field("controller", &Animator::controller).field("speed", &Animator::speed);
}

}  // namespace cr
