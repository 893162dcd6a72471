/*
 * Hands its own object and the delay to the world in start, so no per-frame countdown is needed.
 */
#include "hazards/DestroyAfterTime.h"

#include "platform/core/World.h"

namespace cr {

void DestroyAfterTime::start() { world().destroy(&gameObject(), _timeToDestroy); }

}  // namespace cr
