#include "CourseDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace coursegen {

std::string num(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0) r = 0;  // no "-0.0" in the files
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

std::string vec(double x, double y, double z) { return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]"; }
std::string yawOf(double yawRad) { return "[0, " + num(yawRad * kDeg) + ", 0]"; }

struct Writer {
  const Layout& l;
  const LevelParams& p;
  const RoomDesc& room;
  Dressing d;
  int walls = 0;

  double half() const { return p.layout.width * 0.5; }
  static double rightX(const Pose& q) { return std::cos(q.yaw); }
  static double rightZ(const Pose& q) { return -std::sin(q.yaw); }

  void wallPiece(double ax, double az, double bx, double bz, const std::string& side) {
    double len = std::hypot(bx - ax, bz - az) + 0.04;  // a little overlap hides the joints
    double yaw = std::atan2(bx - ax, bz - az);
    d.children.push_back("{\"template\": \"" + room.wall + "\", \"name\": \"Wall" + side + std::to_string(++walls) +
                         "\", \"position\": " + vec((ax + bx) / 2, kWallHigh / 2, (az + bz) / 2) +
                         ", \"rotation\": " + yawOf(yaw) + ", \"scale\": " + vec(kWallThick, kWallHigh, len) + "}");
  }

  void skirting() {
    double off = half() + kWallThick / 2;
    for (const Piece& pc : l.pieces) {
      int parts = pc.turn == 0 ? 1 : std::max(1, int(std::ceil(pc.length / pc.radius * kDeg / 15.0)));
      for (int side : {-1, 1})
        for (int i = 0; i < parts; ++i) {
          Pose a = pc.at(pc.length * i / parts), b = pc.at(pc.length * (i + 1) / parts);
          wallPiece(a.x + rightX(a) * off * side, a.z + rightZ(a) * off * side, b.x + rightX(b) * off * side,
                    b.z + rightZ(b) * off * side, side < 0 ? "L" : "R");
        }
    }
    // Caps behind the start and past the end of the road.
    for (double s : {-0.8, l.length + 2.4}) {
      Pose q = l.at(std::max(s, 0.0));
      if (s < 0) q.x -= std::sin(q.yaw) * 0.8, q.z -= std::cos(q.yaw) * 0.8;
      else q = l.pieces.back().at(l.pieces.back().length + 0.4);
      wallPiece(q.x - rightX(q) * (off + 0.03), q.z - rightZ(q) * (off + 0.03), q.x + rightX(q) * (off + 0.03),
                q.z + rightZ(q) * (off + 0.03), "E");
    }
  }

  std::string at(const std::string& tmpl, const std::string& name, double s, double lateral, double yawExtra = 0) {
    Pose q = l.at(s);
    std::string out = "{\"template\": \"" + tmpl + "\"";
    if (!name.empty()) out += ", \"name\": \"" + name + "\"";
    return out + ", \"position\": " + vec(q.x + rightX(q) * lateral, 0, q.z + rightZ(q) * lateral) +
           ", \"rotation\": " + yawOf(q.yaw + yawExtra);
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
        w.d.children.push_back(w.at("Bollard", "Bollard" + id + char('a' + k), s + 0.25 * k, (k - 1) * 0.12) + "}");
    } else if (kind == "BollardOneHit") {
      double side = rng.below(2) ? 1.0 : -1.0;
      w.d.children.push_back(w.at("BollardOneHit", "OneHit" + id, s, side * (w.half() - 0.12)) + "}");
    } else if (kind == "ObstacleRotator") {
      // Pivot off the line: the arm sweeps across the car's lane and leaves a gap each half turn
      // when it lies along the road. Speed rises through the room (degrees per second).
      double side = rng.below(2) ? 1.0 : -1.0;
      int speed = int(std::lround(w.p.rotatorSpeed[0] + (w.p.rotatorSpeed[1] - w.p.rotatorSpeed[0]) * w.p.intensity));
      w.d.children.push_back(w.at(kind, kind + id, s, side * 0.18) + ", \"overrides\": {\"Spin\": {\"ObstacleRotator\": "
                             "{\"_rotatorSpeed\": " + std::to_string(speed) + "}}}}");
    } else {
      w.d.children.push_back(w.at(kind, kind + id, s, 0) + "}");
    }
    w.d.hazardKinds.push_back(kind);
    w.d.hazardS.push_back(s);
    taken.push_back(s);
  }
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
      w.d.children.push_back("{\"template\": \"" + n + "\", \"position\": " + vec(x, 0, z) + ", \"rotation\": [0, " +
                             std::to_string(int(rng.below(360))) + ", 0]}");
    }
  // Furniture on free floor, away from the road.
  int placed = 0;
  for (int tries = 0; tries < 200 && placed < w.p.bigDecor && !big.empty(); ++tries) {
    const std::string& n = big[rng.below(std::uint32_t(big.size()))];
    Footprint f = foot(n);
    double r = std::hypot(f.x, f.z) / 2;
    double x = rng.range(minX + r, maxX - r), z = rng.range(minZ + r, maxZ - r);
    if (minDistToRoad(line, x, z) < w.half() + 0.5 + r) continue;
    w.d.children.push_back("{\"template\": \"" + n + "\", \"position\": " + vec(x, 0, z) + ", \"rotation\": [0, " +
                           std::to_string(int(rng.below(360))) + ", 0]}");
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
  w.d.children.push_back("{\"template\": \"" + room.shell + "\", \"position\": " + vec((minX + maxX) / 2, 0, (minZ + maxZ) / 2) +
                         ", \"overrides\": {\"Floor\": {\"scale\": " + vec(sx, 1, sz) + "}, \"WallN\": {\"position\": " +
                         vec(0, 1.25, sz / 2) + ", \"scale\": " + vec(sx, 2.5, 0.1) + "}, \"WallS\": {\"position\": " +
                         vec(0, 1.25, -sz / 2) + ", \"scale\": " + vec(sx, 2.5, 0.1) + "}, \"WallE\": {\"position\": " +
                         vec(sx / 2, 1.25, 0) + ", \"scale\": " + vec(0.1, 2.5, sz) + "}, \"WallW\": {\"position\": " +
                         vec(-sx / 2, 1.25, 0) + ", \"scale\": " + vec(0.1, 2.5, sz) + "}}}");
  w.skirting();
  // Checkpoints at equal fractions of the course, each moved to the nearest straight.
  std::vector<double> spots = straightSpots(l, 0.8, 0.5, 8.0, l.length - 5.0), cps, taken;
  for (int k = 1; k <= p.checkpoints && !spots.empty(); ++k) {
    double target = l.length * k / (p.checkpoints + 1);
    double best = spots.front();
    for (double s : spots)
      if (std::fabs(s - target) < std::fabs(best - target) && farFrom(s, cps, 10.0)) best = s;
    cps.push_back(best);
    w.d.children.push_back(w.at("CheckPoint", "CheckPoint" + std::to_string(k), best, 0) + "}");
  }
  taken = cps;
  hazards(w, hazardRng, cps, taken);
  // The bonus coin: off the racing line on a straight in the middle third of the course.
  std::vector<double> coinSpots = straightSpots(l, 1.0, 0.5, l.length * 0.3, l.length * 0.65);
  double coinS = l.length * 0.5;
  for (std::size_t tries = 0; tries < coinSpots.size() * 2 && !coinSpots.empty(); ++tries) {
    double s = coinSpots[coinRng.below(std::uint32_t(coinSpots.size()))];
    if (farFrom(s, taken, 1.5)) {
      coinS = s;
      break;
    }
  }
  double side = coinRng.below(2) ? 1.0 : -1.0;
  w.d.children.push_back(w.at("CoinNew", "", coinS, side * w.half() * 0.4) + "}");
  w.d.coinS = coinS;
  w.d.children.push_back(w.at("FinishLine", "", l.length, 0) + "}");
  props(w, propRng, line, minX + 0.5, maxX - 0.5, minZ + 0.5, maxZ - 0.5);
  return w.d;
}

}  // namespace coursegen
