#include "CourseDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace coursegen {

double mm(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.0" in the files
}

Doc vec(double x, double y, double z) { return Doc::array({mm(x), mm(y), mm(z)}); }

std::string num(double v) {
  double r = mm(v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s += '0';
  return s;
}

namespace {

constexpr double kWallThick = 0.06, kWallHigh = 0.1;  // m: twice the wheel radius, so no wheel climbs it
constexpr double kDeg = 180.0 / M_PI;

Doc yawOf(double yawRad) { return Doc::array({0, mm(yawRad * kDeg), 0}); }
Doc yawDegrees(int deg) { return Doc::array({0, deg, 0}); }

// An instance of a template: {"template", "name"?, "position", "rotation"} in that order.
Doc instance(const std::string& tmpl, const std::string& name = "") {
  Doc o = {{"template", tmpl}};
  if (!name.empty()) o["name"] = name;
  return o;
}

struct Writer {
  const Layout& l;
  const LevelParams& p;
  const RoomDesc& room;
  Dressing d;
  int walls = 0;

  double half() const { return p.layout.width * 0.5; }
  static double rightX(const Pose& q) { return std::cos(q.yaw); }
  static double rightZ(const Pose& q) { return -std::sin(q.yaw); }

  void wallPiece(double ax, double az, double bx, double bz, const std::string& side, double base = 0) {
    double len = std::hypot(bx - ax, bz - az) + 0.04;  // a little overlap hides the joints
    double yaw = std::atan2(bx - ax, bz - az);
    Doc o = instance(room.wall, "Wall" + side + std::to_string(++walls));
    o["position"] = vec((ax + bx) / 2, base + kWallHigh / 2, (az + bz) / 2);
    o["rotation"] = yawOf(yaw);
    o["scale"] = vec(kWallThick, kWallHigh, len);
    d.children.push_back(std::move(o));
  }

  // Distance (m) from the centre line to the skirting's middle at arc length s: the road's half
  // width, closing in to the narrow share over a taper before each narrow stretch.
  double wallOffset(double s) const {
    double full = half() + kWallThick / 2, narrow = half() * p.narrowShare + kWallThick / 2, k = 0;
    for (double c : d.narrowS) {
      double in = std::fabs(s - c) - kNarrowLength / 2;
      k = std::max(k, in <= 0 ? 1.0 : std::max(0.0, 1 - in / kNarrowTaper));
    }
    return full + (narrow - full) * k;
  }

  void skirting() {
    for (const Piece& pc : l.pieces) {
      std::vector<double> cuts;  // distances into the piece where a wall piece ends
      if (pc.turn == 0) {
        cuts = {0, pc.length};
        for (double c : d.narrowS)
          for (double e : {-kNarrowTaper, 0.0, kNarrowLength, kNarrowLength + kNarrowTaper}) {
            double at = c - kNarrowLength / 2 + e - pc.s0;
            if (at > 1e-6 && at < pc.length - 1e-6) cuts.push_back(at);
          }
        std::sort(cuts.begin(), cuts.end());
      } else {
        int parts = std::max(1, int(std::ceil(pc.length / pc.radius * kDeg / 15.0)));
        for (int i = 0; i <= parts; ++i) cuts.push_back(pc.length * i / parts);
      }
      for (int side : {-1, 1})
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
          Pose a = pc.at(cuts[i]), b = pc.at(cuts[i + 1]);
          double oa = wallOffset(pc.s0 + cuts[i]) * side, ob = wallOffset(pc.s0 + cuts[i + 1]) * side;
          wallPiece(a.x + rightX(a) * oa, a.z + rightZ(a) * oa, b.x + rightX(b) * ob, b.z + rightZ(b) * ob,
                    side < 0 ? "L" : "R");
        }
    }
    // Beside a ramp the skirting rises with it, so the car on its top still has a full wall.
    for (double c : d.rampS)
      for (int side : {-1, 1}) {
        Pose a = l.at(c - kRampLength / 2), b = l.at(c + kRampLength / 2);
        double o = wallOffset(c) * side;
        wallPiece(a.x + rightX(a) * o, a.z + rightZ(a) * o, b.x + rightX(b) * o, b.z + rightZ(b) * o,
                  side < 0 ? "L" : "R", kRampHeight);
      }
    double off = half() + kWallThick / 2;
    // Caps behind the start and past the end of the road.
    for (double s : {-0.8, l.length + 2.4}) {
      Pose q = l.at(std::max(s, 0.0));
      if (s < 0) q.x -= std::sin(q.yaw) * 0.8, q.z -= std::cos(q.yaw) * 0.8;
      else q = l.pieces.back().at(l.pieces.back().length + 0.4);
      wallPiece(q.x - rightX(q) * (off + 0.03), q.z - rightZ(q) * (off + 0.03), q.x + rightX(q) * (off + 0.03),
                q.z + rightZ(q) * (off + 0.03), "E");
    }
    // The skirting runs on beside the road up to both caps, so no gap opens between them: a car
    // reversing from the start or rolling past the finish stays on the course.
    Pose start = l.at(0), back = start;
    back.x -= std::sin(start.yaw) * 0.8, back.z -= std::cos(start.yaw) * 0.8;
    const Piece& last = l.pieces.back();
    const std::pair<Pose, Pose> ends[] = {{back, start}, {last.at(last.length), last.at(last.length + 0.4)}};
    for (const auto& [a, b] : ends)
      for (int side : {-1, 1})
        wallPiece(a.x + rightX(a) * off * side, a.z + rightZ(a) * off * side, b.x + rightX(b) * off * side,
                  b.z + rightZ(b) * off * side, side < 0 ? "L" : "R");
  }

  // A template instance on the course: `lateral` m to the right of the centre line at arc length s.
  Doc at(const std::string& tmpl, const std::string& name, double s, double lateral, double yawExtra = 0) {
    Pose q = l.at(s);
    Doc o = instance(tmpl, name);
    o["position"] = vec(q.x + rightX(q) * lateral, 0, q.z + rightZ(q) * lateral);
    o["rotation"] = yawOf(q.yaw + yawExtra);
    return o;
  }
};

// Arc lengths on straights at least `margin` from the piece ends, every `step` metres.
std::vector<double> straightSpots(const Layout& l, double margin, double step, double from, double to) {
  std::vector<double> out;
  for (const Piece& pc : l.pieces) {
    if (pc.turn != 0) continue;
    for (double s = pc.s0 + margin; s <= pc.s0 + pc.length - margin + 1e-9; s += step)
      if (s >= from && s <= to) out.push_back(s);
  }
  return out;
}

bool farFrom(double s, const std::vector<double>& taken, double gap) {
  for (double t : taken)
    if (std::fabs(s - t) < gap) return false;
  return true;
}

void hazards(Writer& w, Rng& rng, const std::vector<double>& checkpoints, std::vector<double>& taken) {
  std::vector<double> spots = straightSpots(w.l, 1.5, 1.0, 9.0, w.l.length - 6.0);
  for (std::size_t i = spots.size(); i > 1; --i) std::swap(spots[i - 1], spots[rng.below(std::uint32_t(i))]);
  std::vector<double> chosen;
  for (double s : spots) {
    if (int(chosen.size()) >= w.p.hazards) break;
    // Checkpoints give a standing restart: the next hazard is at least a run-up away.
    if (!farFrom(s, checkpoints, 2.5) || !farFrom(s, chosen, 4.0)) continue;
    chosen.push_back(s);
  }
  std::sort(chosen.begin(), chosen.end());
  int n = 0;
  for (double s : chosen) {
    // The newest kind of the room shows up from the level's second hazard on, older ones around it.
    const std::string& kind = w.p.kinds[n == 0 ? 0 : rng.below(std::uint32_t(w.p.kinds.size()))];
    std::string id = std::to_string(++n);
    if (kind == "Bollard") {
      for (int k = 0; k < 3; ++k)
        w.d.children.push_back(w.at("Bollard", "Bollard" + id + char('a' + k), s + 0.25 * k, (k - 1) * 0.12));
    } else if (kind == "BollardOneHit") {
      double side = rng.below(2) ? 1.0 : -1.0;
      w.d.children.push_back(w.at("BollardOneHit", "OneHit" + id, s, side * (w.half() - 0.12)));
    } else if (kind == "ObstacleRotator") {
      // Pivot off the line: the arm sweeps across the car's lane and leaves a gap each half turn
      // when it lies along the road. Speed rises through the room (degrees per second).
      double side = rng.below(2) ? 1.0 : -1.0;
      int speed = int(std::lround(w.p.rotatorSpeed[0] + (w.p.rotatorSpeed[1] - w.p.rotatorSpeed[0]) * w.p.intensity));
      Doc o = w.at(kind, kind + id, s, side * 0.18);
      o["overrides"]["Spin"]["ObstacleRotator"]["_rotatorSpeed"] = speed;
      w.d.children.push_back(std::move(o));
    } else if (kind == "ObstacleRotatorZ") {
      // The pencil propeller on the centre line: its arms sweep the whole lane and the car waits
      // for the gap while both stand clear of the road. Slower than the ruler, since it is timed.
      int speed =
          int(std::lround(w.p.rotatorZSpeed[0] + (w.p.rotatorZSpeed[1] - w.p.rotatorZSpeed[0]) * w.p.intensity));
      Doc o = w.at(kind, kind + id, s, 0);
      o["overrides"]["Rotor"]["ObstacleRotatorZ"]["_rotatorSpeed"] = speed;
      w.d.children.push_back(std::move(o));
    } else {
      w.d.children.push_back(w.at(kind, kind + id, s, 0));
    }
    w.d.hazardKinds.push_back(kind);
    w.d.hazardS.push_back(s);
    taken.push_back(s);
  }
}

// Ramps and narrow stretches on straights clear of checkpoints, hazards and the coin (`taken`), so
// a hazard's detour or timed wait never happens on a slope or between closer walls.
void features(Writer& w, Rng& rng, const std::vector<double>& hazardS, std::vector<double> taken) {
  auto pick = [&](int count, double margin, double gap, double hazardGap, std::vector<double>& out, const char* tmpl) {
    std::vector<double> spots = straightSpots(w.l, margin, 0.5, 8.0, w.l.length - 4.0);
    for (std::size_t i = spots.size(); i > 1; --i) std::swap(spots[i - 1], spots[rng.below(std::uint32_t(i))]);
    for (double s : spots) {
      if (int(out.size()) >= count) break;
      if (!farFrom(s, taken, gap) || !farFrom(s, hazardS, hazardGap)) continue;
      out.push_back(s);
      taken.push_back(s);
    }
    std::sort(out.begin(), out.end());
    int n = 0;
    for (double s : out) {
      std::string id = std::to_string(++n);
      if (!tmpl) continue;
      Doc o = w.at(tmpl, std::string(tmpl) + id, s, 0),
          slope = {{"scale", vec(w.p.layout.width, kRampHeight, kRampSlope)}};
      o["overrides"] = {
          {"Up", slope}, {"Top", {{"scale", vec(w.p.layout.width, kRampHeight, kRampTop)}}}, {"Down", slope}};
      w.d.children.push_back(std::move(o));
    }
  };
  // A ramp: its ends 0.6 m from the straight's ends. No hazard within 6.5 m of it: the car takes
  // the ramp with the brake off and must be down and able to stop before a timed hazard's zone.
  pick(w.p.ramps, kRampLength / 2 + 0.6, kRampLength / 2 + 1.5, kRampLength / 2 + 6.5, w.d.rampS, "Ramp");
  double narrowHalf = kNarrowLength / 2 + kNarrowTaper;
  // A narrow stretch: a barrier's detour eases in over 1.2 m, so 1.5 m of full width stays beside it.
  pick(w.p.narrows, narrowHalf + 0.2, narrowHalf + 1.0, narrowHalf + 1.5, w.d.narrowS, nullptr);
}

double minDistToRoad(const std::vector<Pose>& line, double x, double z) {
  double best = 1e9;
  for (const Pose& q : line) best = std::min(best, std::hypot(q.x - x, q.z - z));
  return best;
}

void props(Writer& w, Rng& rng, const std::vector<Pose>& line, double minX, double maxX, double minZ, double maxZ) {
  std::vector<std::string> small, big;
  auto foot = [&](const std::string& n) {
    auto it = w.room.footprint.find(n);
    return it == w.room.footprint.end() ? Footprint{} : it->second;
  };
  for (const std::string& n : w.room.decor) (std::max(foot(n).x, foot(n).z) > 1.0 ? big : small).push_back(n);
  for (const std::string& n : w.room.obstacles) small.push_back(n);
  // Toys along the verges, just outside the skirting, clear of every other leg of the road.
  if (!small.empty())
    for (double s = 4.0; s < w.l.length; s += 7.0 + rng.range(0, 4)) {
      const std::string& n = small[rng.below(std::uint32_t(small.size()))];
      Footprint f = foot(n);
      double side = rng.below(2) ? 1.0 : -1.0, off = w.half() + 0.1 + std::max(f.x, f.z) / 2 + 0.1;
      Pose q = w.l.at(s);
      double x = q.x + Writer::rightX(q) * off * side, z = q.z + Writer::rightZ(q) * off * side;
      if (minDistToRoad(line, x, z) < off - 0.05) continue;
      Doc o = instance(n);
      o["position"] = vec(x, 0, z);
      o["rotation"] = yawDegrees(int(rng.below(360)));
      w.d.children.push_back(std::move(o));
    }
  // Furniture on free floor, away from the road.
  int placed = 0;
  for (int tries = 0; tries < 200 && placed < w.p.bigDecor && !big.empty(); ++tries) {
    const std::string& n = big[rng.below(std::uint32_t(big.size()))];
    Footprint f = foot(n);
    double r = std::hypot(f.x, f.z) / 2;
    double x = rng.range(minX + r, maxX - r), z = rng.range(minZ + r, maxZ - r);
    if (minDistToRoad(line, x, z) < w.half() + 0.5 + r) continue;
    Doc o = instance(n);
    o["position"] = vec(x, 0, z);
    o["rotation"] = yawDegrees(int(rng.below(360)));
    w.d.children.push_back(std::move(o));
    ++placed;
  }
}

}  // namespace

std::vector<Pose> racingLine(const Layout& l) {
  std::vector<Pose> out;
  double end = l.length + 2.0;
  int n = int(std::ceil(end));
  for (int i = 0; i <= n; ++i) out.push_back(l.at(std::min(double(i), end)));
  return out;
}

double estimateTime(const std::vector<Pose>& authored, double atS) {
  // Resampled every 0.5 m at most, so sparse points give the same profile as dense ones.
  std::vector<Pose> pts;
  for (std::size_t i = 0; i + 1 < authored.size(); ++i) {
    const Pose &a = authored[i], &b = authored[i + 1];
    int parts = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.z - a.z) / 0.5)));
    for (int k = 0; k < parts; ++k) pts.push_back({a.x + (b.x - a.x) * k / parts, a.z + (b.z - a.z) * k / parts, 0});
  }
  if (!authored.empty()) pts.push_back(authored.back());
  if (pts.size() < 2) return 0;
  // The speed profile the autopilot plans with (see RacingPathLimits): curvature cap, braking and
  // acceleration passes, from a standing start.
  const double vMax = 4.8, aLat = 4.0, aBrake = 2.5, aAcc = 2.0;
  std::size_t n = pts.size();
  std::vector<double> v(n, vMax);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    double ax = pts[i].x - pts[i - 1].x, az = pts[i].z - pts[i - 1].z, bx = pts[i + 1].x - pts[i].x,
           bz = pts[i + 1].z - pts[i].z, cx = pts[i + 1].x - pts[i - 1].x, cz = pts[i + 1].z - pts[i - 1].z;
    double den = std::hypot(ax, az) * std::hypot(bx, bz) * std::hypot(cx, cz);
    double k = den > 1e-9 ? std::fabs(2 * (ax * bz - az * bx)) / den : 0;
    if (k > 1e-6) v[i] = std::min(vMax, std::sqrt(aLat / k));
  }
  v[0] = 0;
  for (std::size_t i = n - 1; i-- > 0;) v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * aBrake));
  v[0] = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) v[i + 1] = std::min(v[i + 1], std::sqrt(v[i] * v[i] + 2 * aAcc));
  double t = 0, s = 0;
  for (std::size_t i = 0; i + 1 < n && s < atS; ++i) {
    double ds = std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].z - pts[i].z);
    t += ds / std::max(0.3, (v[i] + v[i + 1]) / 2);
    s += ds;
  }
  return t;
}

Dressing dressCourse(const Layout& l, const LevelParams& p, const RoomDesc& room, std::uint64_t seed) {
  Writer w{l, p, room, {}};
  Rng hazardRng(seed, 2), coinRng(seed, 3), propRng(seed, 4);
  std::vector<Pose> line = racingLine(l);
  double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (const Pose& q : line)
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
  const double margin = 4.5;  // floor beyond the road: the car may leave it at a gap, props stand there
  minX -= margin, maxX += margin, minZ -= margin, maxZ += margin;
  double sx = maxX - minX, sz = maxZ - minZ;
  w.d.floorMinX = minX, w.d.floorMaxX = maxX, w.d.floorMinZ = minZ, w.d.floorMaxZ = maxZ;
  Doc shell = instance(room.shell);
  shell["position"] = vec((minX + maxX) / 2, 0, (minZ + maxZ) / 2);
  shell["overrides"] = {{"Floor", {{"scale", vec(sx, 1, sz)}}},
                        {"WallN", {{"position", vec(0, 1.25, sz / 2)}, {"scale", vec(sx, 2.5, 0.1)}}},
                        {"WallS", {{"position", vec(0, 1.25, -sz / 2)}, {"scale", vec(sx, 2.5, 0.1)}}},
                        {"WallE", {{"position", vec(sx / 2, 1.25, 0)}, {"scale", vec(0.1, 2.5, sz)}}},
                        {"WallW", {{"position", vec(-sx / 2, 1.25, 0)}, {"scale", vec(0.1, 2.5, sz)}}}};
  w.d.children.push_back(std::move(shell));
  // Checkpoints at equal fractions of the course, each moved to the nearest straight.
  std::vector<double> spots = straightSpots(l, 0.8, 0.5, 8.0, l.length - 5.0), cps, taken;
  for (int k = 1; k <= p.checkpoints && !spots.empty(); ++k) {
    double target = l.length * k / (p.checkpoints + 1);
    double best = spots.front();
    for (double s : spots)
      if (std::fabs(s - target) < std::fabs(best - target) && farFrom(s, cps, 10.0)) best = s;
    cps.push_back(best);
    w.d.children.push_back(w.at("CheckPoint", "CheckPoint" + std::to_string(k), best, 0));
  }
  taken = cps;
  hazards(w, hazardRng, cps, taken);
  // The bonus coin: off the racing line on a straight in the middle third of the course, far enough
  // from checkpoints and hazards for a driver to swing across to it and back in between.
  constexpr double kCoinGap = 3.0;  // m of line
  std::vector<double> coinSpots = straightSpots(l, 1.0, 0.5, l.length * 0.3, l.length * 0.65);
  double coinS = l.length * 0.5;
  for (std::size_t tries = 0; tries < coinSpots.size() * 2 && !coinSpots.empty(); ++tries) {
    double s = coinSpots[coinRng.below(std::uint32_t(coinSpots.size()))];
    if (farFrom(s, taken, kCoinGap)) {
      coinS = s;
      break;
    }
  }
  double side = coinRng.below(2) ? 1.0 : -1.0;
  w.d.children.push_back(w.at("CoinNew", "", coinS, side * w.half() * 0.4));
  w.d.coinS = coinS;
  taken.push_back(coinS);
  Rng featureRng(seed, 6);
  features(w, featureRng, w.d.hazardS, taken);
  w.skirting();
  w.d.children.push_back(w.at("FinishLine", "", l.length, 0));
  props(w, propRng, line, minX + 0.5, maxX - 0.5, minZ + 0.5, maxZ - 0.5);
  return w.d;
}

}  // namespace coursegen
