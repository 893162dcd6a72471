/*
 * Tests the targets from gold down, so a time equal to a target earns it.
 */
#include "level/LevelMedals.h"

namespace cr {

Medal LevelMedals::medalFor(float best) const {
  // Written as a negation so that NaN earns none too.
  if (!(best > 0)) return Medal::None;
  if (best <= Gold) return Medal::Gold;
  if (best <= Silver) return Medal::Silver;
  if (best <= Bronze) return Medal::Bronze;
  return Medal::None;
}

}  // namespace cr
