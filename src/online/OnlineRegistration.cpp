// Registration of the online components: sign-in and cloud save, the leaderboards and the game's
// own screens for the game services.
#include "platform/core/Registry.h"

namespace cr {

void registerOnlineComponents(ComponentRegistry& /*r*/) {}

}  // namespace cr
