// Registration of the adverts and rewards components: fields under the names scenes use, and the
// operations the menu's and the level's buttons call.
#include "platform/core/Registry.h"

namespace cr {

namespace {

// Initialisation, banners, interstitials and the rewarded ads.
void registerAdComponents(ComponentRegistry& /*r*/) {}

// The reward timer, the prize menu and wheel, and the menu's links.
void registerRewardComponents(ComponentRegistry& /*r*/) {}

}  // namespace

void registerAdsComponents(ComponentRegistry& r) {
  registerAdComponents(r);
  registerRewardComponents(r);
}

}  // namespace cr
