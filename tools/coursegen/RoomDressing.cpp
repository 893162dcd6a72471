#include "RoomDressing.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace coursegen {

namespace {

constexpr double kDeg = 180.0 / M_PI;

Footprint footprintOf(const RoomDesc& room, const std::string& name, Footprint dflt) {
  auto it = room.footprint.find(name);
  return it == room.footprint.end() ? dflt : it->second;
}

// What already stands beside or on the road (hazards, gates, the coin, props), as circles. The
// skirting and the room shell are left out: set pieces keep their distance from the road anyway.
std::vector<FloorSpot> taken(const Dressing& d, const RoomDesc& room) {
  std::vector<FloorSpot> out;
  for (const Doc& c : d.children) {
    const std::string t = c.value("template", ""), n = c.value("name", "");
    if (t == room.shell || n.rfind("Wall", 0) == 0 || !c.contains("position")) continue;
    Footprint f = footprintOf(room, t, {1.8, 1.8});  // gates and hazards: their posts and sweep
    out.push_back({c["position"][0].get<double>(), c["position"][2].get<double>(), std::hypot(f.x, f.z) / 2});
  }
  return out;
}

}  // namespace

double distanceToLine(const std::vector<Pose>& line, double x, double z) {
  double best = 1e9;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    double ax = line[i].x, az = line[i].z, dx = line[i + 1].x - ax, dz = line[i + 1].z - az;
    double len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - (ax + dx * t), z - (az + dz * t)));
  }
  if (line.size() == 1) best = std::hypot(x - line[0].x, z - line[0].z);
  return best;
}

void dressRoom(const Layout& l, const LevelParams& p, const RoomDesc& room, std::uint64_t seed,
               const std::vector<FloorSpot>& fixed, Dressing& d) {
  dressAlong(
      racingLine(l), [&](double s) { return l.at(s); }, l.length, p.layout.width / 2 + kDressingClearance, room, seed,
      fixed, d);
}

Pose poseOnLine(const std::vector<Pose>& line, double s) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    double dx = line[i + 1].x - line[i].x, dz = line[i + 1].z - line[i].z, len = std::hypot(dx, dz);
    if (s <= len || i + 2 == line.size()) {
      double t = len > 0 ? std::clamp(s / len, 0.0, 1.0) : 0.0;
      return {line[i].x + dx * t, line[i].z + dz * t, std::atan2(dx, dz)};
    }
    s -= len;
  }
  return line.empty() ? Pose{} : line.front();
}

void dressAlong(const std::vector<Pose>& line, const std::function<Pose(double)>& poseAt, double length, double keep,
                const RoomDesc& room, std::uint64_t seed, const std::vector<FloorSpot>& fixed, Dressing& d) {
  if (room.dressing.empty() || line.size() < 2) return;
  Rng rng(seed, 7);
  // Every piece of the room in a shuffled order, dealt in turn, so each level shows all of them.
  std::vector<std::string> order = room.dressing;
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.below(std::uint32_t(i))]);
  std::vector<FloorSpot> placed = taken(d, room);
  placed.insert(placed.end(), fixed.begin(), fixed.end());
  std::size_t next = 0;
  // Two rows: one hugging the skirting, where the camera always sees it, and one behind it that
  // fills the floor further out. Each spot of the near row dresses both sides of the road; one of
  // the far row tries one side, then the other.
  struct Row {
    double step0, step1, gap0, gap1;  // m between spots along the road, m from the clearance line
    bool bothSides;
  };
  for (const Row& row : {Row{2.4, 3.6, 0.0, 0.7, true}, Row{3.0, 5.0, 1.6, 3.2, false}})
    for (double s = 2.0; s < length; s += rng.range(row.step0, row.step1)) {
      const double firstSide = rng.below(2) ? 1.0 : -1.0, gap = rng.range(row.gap0, row.gap1),
                   jitter = rng.range(-0.3, 0.3);
      const Pose q = poseAt(s);
      for (double side : {firstSide, -firstSide}) {
        const std::string& name = order[next % order.size()];
        Footprint f = footprintOf(room, name, {});
        const double r = std::hypot(f.x, f.z) / 2;
        // Local +Z of a piece faces the road; its depth (z) runs away from it.
        double off = keep + gap + f.z / 2 + 0.02;
        double x = q.x + std::cos(q.yaw) * off * side, z = q.z - std::sin(q.yaw) * off * side;
        double yaw = q.yaw - side * M_PI / 2 + jitter;
        // The footprint's corners, edge middles and centre all clear of the road and inside the room.
        bool ok = x - r > d.floorMinX && x + r < d.floorMaxX && z - r > d.floorMinZ && z + r < d.floorMaxZ;
        for (int i = -1; ok && i <= 1; ++i)
          for (int k = -1; ok && k <= 1; ++k) {
            double lx = i * f.x / 2, lz = k * f.z / 2;
            double px = x + lx * std::cos(yaw) + lz * std::sin(yaw), pz = z - lx * std::sin(yaw) + lz * std::cos(yaw);
            ok = distanceToLine(line, px, pz) >= keep;
          }
        for (const FloorSpot& o : placed)
          if (ok && std::hypot(o.x - x, o.z - z) < o.r + r) ok = false;
        if (!ok) continue;
        Doc o = {{"template", name}};
        o["position"] = vec(x, 0, z);
        o["rotation"] = Doc::array({0, mm(std::remainder(yaw * kDeg, 360.0)), 0});
        d.children.push_back(std::move(o));
        placed.push_back({x, z, r});
        ++next;
        if (!row.bothSides) break;
      }
    }
}

}  // namespace coursegen
