#pragma once
// What stands on and beside a laid course: skirting, checkpoints, hazards, the bonus coin, the
// finish, the room shell and its props, each as one scene-file object, plus the timing estimates the
// coin and the medals are derived from. Units: metres, seconds, degrees in the written files.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CourseLayout.h"

namespace coursegen {

// A scene-file object as written: keys in the order they were added ("template" and "name" first).
using Doc = nlohmann::ordered_json;

struct Footprint {
  double x = 0.5, z = 0.5;  // m, extent of a prop on the floor
};

struct RoomDesc {
  std::string difficulty, room, shell = "LivingRoom", wall = "CourseWall";
  std::vector<std::string> obstacles, decor;
  std::vector<std::string> dressing;  // set pieces stood along the verges (RoomDressing.h)
  std::map<std::string, Footprint> footprint;
  Doc sunLight;  // the room's Light fields (override of the level's "Sun"), or null
};

// One level's knobs, already interpolated along its room's difficulty curve.
struct LevelParams {
  LayoutParams layout;
  int hazards = 1;
  std::vector<std::string> kinds;  // hazard kinds on offer, in order of introduction
  int checkpoints = 1;
  double coinFactor = 1.6;
  int bigDecor = 6;
  double rotatorSpeed[2] = {45, 75};   // degrees per second at the room's first and last level
  double rotatorZSpeed[2] = {50, 75};  // the propeller's degrees per second, first and last level
  double intensity = 0;                // 0..1, the level's place on its room's curve
  int ramps = 0;                       // ramps across the road, on straights
  int narrows = 0;                     // stretches where the skirting closes in
  double narrowShare = 0.7;            // width of a narrow stretch as a share of the road's
};

struct Dressing {
  std::vector<Doc> children;             // of "Course", in the order written
  std::vector<std::string> hazardKinds;  // one entry per hazard placed, in course order
  double coinS = 0;                      // arc length of the bonus coin, m
  std::vector<double> hazardS;
  std::vector<double> rampS;                                          // arc length of each ramp's middle, m
  std::vector<double> narrowS;                                        // arc length of each narrow stretch's middle, m
  double floorMinX = 0, floorMaxX = 0, floorMinZ = 0, floorMaxZ = 0;  // inside the room's walls, m
};

// A ramp across the road (template "Ramp"): an up-slope, a flat top and a down-slope of these
// lengths (m) and this height (m): 0.06 over 0.3 m is 11.3 degrees, well inside what the wheel
// climbs and the car's breakover.
inline constexpr double kRampSlope = 0.3, kRampTop = 0.5, kRampHeight = 0.06;
inline constexpr double kRampLength = 2 * kRampSlope + kRampTop;
inline constexpr double kNarrowLength = 2.5, kNarrowTaper = 0.6;  // m at the narrow width, m of taper each end

std::string num(double v);              // millimetres, no negative zero, at least one decimal (medal table)
double mm(double v);                    // rounded to millimetres, no negative zero
Doc vec(double x, double y, double z);  // a vector in millimetres
Dressing dressCourse(const Layout& l, const LevelParams& p, const RoomDesc& room, std::uint64_t seed);
// Racing-line points every metre from the start to 2 m past the finish.
std::vector<Pose> racingLine(const Layout& l);
// Estimated lap of a good driver along `points` (s), and the time at which arc length `atS` is reached.
double estimateTime(const std::vector<Pose>& points, double atS);

}  // namespace coursegen
