#include "CourseLayout.h"

#include <algorithm>
#include <cmath>

namespace coursegen {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t s = a;
  std::uint64_t h = splitmix64(s) ^ b;
  return splitmix64(h);
}

Rng::Rng(std::uint64_t seed, std::uint64_t stream) : _inc((stream << 1u) | 1u) {
  next();
  _state += seed;
  next();
}

std::uint32_t Rng::next() {
  std::uint64_t old = _state;
  _state = old * 6364136223846793005ull + _inc;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Rng::below(std::uint32_t n) {
  std::uint32_t limit = (0xFFFFFFFFu / n) * n;  // values at or above it would favour small results
  for (;;) {
    std::uint32_t v = next();
    if (v < limit) return v % n;
  }
}

double Rng::unit() { return double(next() >> 8) / double(1u << 24); }

Pose Piece::at(double d) const {
  Pose p = start;
  if (turn == 0) {
    p.x += std::sin(start.yaw) * d;
    p.z += std::cos(start.yaw) * d;
    return p;
  }
  // Centre of the bend lies `radius` to the turning side; right(yaw) = (cos yaw, -sin yaw).
  double sgn = turn;
  double cx = start.x + std::cos(start.yaw) * sgn * radius, cz = start.z - std::sin(start.yaw) * sgn * radius;
  p.yaw = start.yaw + sgn * d / radius;
  p.x = cx - std::cos(p.yaw) * sgn * radius;
  p.z = cz + std::sin(p.yaw) * sgn * radius;
  return p;
}

const Piece& Layout::pieceAt(double s) const {
  for (const Piece& p : pieces)
    if (s < p.s0 + p.length) return p;
  return pieces.back();
}

Pose Layout::at(double s) const {
  const Piece& p = pieceAt(s);
  return p.at(std::clamp(s - p.s0, 0.0, p.length + 10.0));
}

namespace {

constexpr double kSample = 0.5;     // m between the samples that keep the road apart from itself
constexpr double kRecent = 10.0;    // m of road just laid that a new piece may come near
constexpr double kFinishRun = 7.0;  // m of straight that carries the finish line 5 m in
constexpr double kTail = 3.0;       // m of free road needed past the finish (line 2 m past it, wall)

struct Sample {
  double x, z, s;
};

struct Turtle {
  const LayoutParams& p;
  std::vector<Piece> pieces;
  std::vector<Sample> samples;
  double minX = 0, maxX = 0, minZ = 0, maxZ = 0;

  double length() const { return pieces.empty() ? 0 : pieces.back().s0 + pieces.back().length; }
  Pose head() const { return pieces.empty() ? Pose{} : pieces.back().at(pieces.back().length); }

  // Whether `piece` (plus `extra` metres of straight beyond it) keeps clear of the road laid so far.
  bool fits(const Piece& piece, double extra) const {
    double clear = p.width + 2.6;  // skirting both sides plus a walkable strip between two legs
    double lx = minX, hx = maxX, lz = minZ, hz = maxZ;
    Piece ext = piece;
    ext.length += piece.turn == 0 ? extra : 0;
    for (double d = kSample; d <= ext.length + 1e-9; d += kSample) {
      Pose q = ext.at(d);
      double s = piece.s0 + d;
      for (const Sample& o : samples) {
        if (o.s > s - kRecent) break;
        double dx = q.x - o.x, dz = q.z - o.z;
        if (dx * dx + dz * dz < clear * clear) return false;
      }
      lx = std::min(lx, q.x), hx = std::max(hx, q.x), lz = std::min(lz, q.z), hz = std::max(hz, q.z);
      if (hx - lx > p.maxSpan || hz - lz > p.maxSpan) return false;
    }
    return true;
  }

  void push(const Piece& piece) {
    pieces.push_back(piece);
    for (double d = kSample; d <= piece.length + 1e-9; d += kSample) {
      Pose q = piece.at(d);
      samples.push_back({q.x, q.z, piece.s0 + d});
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
    }
  }

  void pop() {
    double s0 = pieces.back().s0;
    pieces.pop_back();
    while (!samples.empty() && samples.back().s > s0) samples.pop_back();
    minX = maxX = minZ = maxZ = 0;
    for (const Sample& o : samples)
      minX = std::min(minX, o.x), maxX = std::max(maxX, o.x), minZ = std::min(minZ, o.z), maxZ = std::max(maxZ, o.z);
  }
};

Piece straight(Pose at, double s0, double len) { return {len, 0, 0, at, s0}; }
Piece bend(Pose at, double s0, double radius, int turn, double degrees) {
  return {radius * degrees * M_PI / 180.0, radius, turn, at, s0};
}

// Candidate pieces after the head, in the order the level's generator draws them.
std::vector<Piece> candidates(const Turtle& t, Rng& rng) {
  std::vector<Piece> out;
  Pose h = t.head();
  double s0 = t.length();
  bool afterBend = !t.pieces.empty() && t.pieces.back().turn != 0;
  if (afterBend) {
    // A straight after every bend: the skirting stays simple and the car straightens up.
    for (double len : {2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) out.push_back(straight(h, s0, len));
  } else {
    for (double r : t.p.radii)
      for (int turn : {-1, 1})
        for (double deg : {90.0, 90.0, 45.0}) out.push_back(bend(h, s0, r, turn, deg));
    out.push_back(straight(h, s0, 3.0));
  }
  // Fisher-Yates with our own bounded integers.
  for (std::size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[rng.below(std::uint32_t(i))]);
  return out;
}

bool tryLay(const LayoutParams& p, Rng& rng, Layout& out) {
  Turtle t{p, {}, {}};
  t.push(straight({}, 0, 6.0));  // the car starts at the origin with a straight run-up
  struct Frame {
    std::vector<Piece> options;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  stack.push_back({candidates(t, rng)});
  for (int step = 0; step < p.maxSteps && !stack.empty(); ++step) {
    double len = t.length();
    bool straightHead = t.pieces.back().turn == 0;
    if (len + kFinishRun >= p.minLength && straightHead) {
      Piece fin = straight(t.head(), len, kFinishRun);
      if (t.fits(fin, kTail)) {
        t.push(fin);
        out.pieces = t.pieces;
        out.length = t.length() - 2.0;  // the finish line stands 2 m before the end of the road
        return true;
      }
    }
    Frame& f = stack.back();
    bool placed = false;
    while (f.next < f.options.size()) {
      const Piece& c = f.options[f.next++];
      if (len + c.length + kFinishRun > p.maxLength) continue;
      if (!t.fits(c, 0)) continue;
      t.push(c);
      placed = true;
      break;
    }
    if (placed) {
      stack.push_back({candidates(t, rng)});
    } else {
      stack.pop_back();
      if (t.pieces.size() <= 1) return false;
      t.pop();
    }
  }
  return false;
}

}  // namespace

Layout layCourse(const LayoutParams& p, std::uint64_t seed) {
  for (int attempt = 0;; ++attempt) {
    Rng rng(mixSeed(seed, std::uint64_t(attempt)), 1);
    Layout l;
    if (tryLay(p, rng, l)) {
      l.attempt = attempt;
      return l;
    }
  }
}

}  // namespace coursegen
