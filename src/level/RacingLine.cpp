/*
 * Adds up the distances between neighbouring points; fewer than two give 0.
 */
#include "level/RacingLine.h"

namespace cr {

float RacingLine::length() const {
  float sum = 0;
  for (std::size_t i = 1; i < Points.size(); ++i) sum += distance(Points[i - 1], Points[i]);
  return sum;
}

}  // namespace cr
