#pragma once
// The room around a course: the room's set pieces (rugs, table legs, a clock; cupboard fronts and
// pet bowls; oil stains, tool boxes, tyres; play mats and a toy train; suitcases, beams, a rolled
// rug ...) stood along both verges, near enough to be in the driving camera's view, so any stretch
// of any level shows which room it is. Every piece stays clear of the road of every leg, of the
// hazards, gates and props already placed, and inside the room's walls: nothing blocks the route.
#include <cstdint>
#include <functional>
#include <vector>

#include "CourseDressing.h"
#include "CourseLayout.h"

namespace coursegen {

// Clearance (m) from the road's centre line to any point of a set piece, beyond the half width:
// past the skirting and the posts of gates and hazards that stand just outside it.
inline constexpr double kDressingClearance = 0.32;

// A spot on the floor already taken: centre and bounding radius, m.
struct FloorSpot {
  double x = 0, z = 0, r = 0;
};

// Adds the set pieces of `room.dressing` to `d.children` (its own random stream of `seed`), clear
// of what `d` holds and of `fixed` (what the level template itself stands on the floor).
void dressRoom(const Layout& l, const LevelParams& p, const RoomDesc& room, std::uint64_t seed,
               const std::vector<FloorSpot>& fixed, Dressing& d);

// The same along any road: `line` its centre (or racing) line, `poseAt(s)` the pose at arc length
// s up to `length`, `keep` the distance (m) from the line that every point of a piece keeps.
void dressAlong(const std::vector<Pose>& line, const std::function<Pose(double)>& poseAt, double length, double keep,
                const RoomDesc& room, std::uint64_t seed, const std::vector<FloorSpot>& fixed, Dressing& d);

// The pose at arc length s along the polyline `line` (heading of the segment it falls on).
Pose poseOnLine(const std::vector<Pose>& line, double s);

// Distance (m) from (x, z) to the polyline through `line`.
double distanceToLine(const std::vector<Pose>& line, double x, double z);

}  // namespace coursegen
