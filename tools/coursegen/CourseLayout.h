#pragma once
// The road of one course: a chain of straights and circular bends laid from the start pose (origin,
// heading +Z) with a seeded turtle that backtracks when a piece would run into the road already laid.
// Units: metres, yaw in radians (0 = +Z, increasing to the right, towards +X).
#include <cstdint>
#include <string>
#include <vector>

namespace coursegen {

// splitmix64 as the seed mixer and a small PCG32 stream per stage: both fixed by their definitions,
// so the same seed gives the same course with any compiler or standard library.
std::uint64_t splitmix64(std::uint64_t& state);
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

class Rng {
 public:
  explicit Rng(std::uint64_t seed, std::uint64_t stream = 1);
  std::uint32_t next();
  // Uniform integer in [0, n) by rejection (n > 0).
  std::uint32_t below(std::uint32_t n);
  // Uniform in [0, 1) from the top 24 bits.
  double unit();
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  std::uint64_t _state = 0, _inc = 0;
};

struct Pose {
  double x = 0, z = 0, yaw = 0;
};

struct Piece {
  double length = 0;  // arc length, m
  double radius = 0;  // 0 for a straight
  int turn = 0;       // +1 right, -1 left, 0 straight
  Pose start;
  double s0 = 0;            // arc length of the course where the piece starts
  Pose at(double d) const;  // pose d metres into the piece
};

struct LayoutParams {
  double minLength = 110, maxLength = 150;  // m, start to finish line
  double width = 1.4;                       // m between the skirting
  std::vector<double> radii{3.3, 2.2};      // bend radii on offer, m
  double maxSpan = 46;                      // the course fits a square room of this side, m
  int maxSteps = 4000;
};

struct Layout {
  std::vector<Piece> pieces;
  double length = 0;  // m, to the finish line
  int attempt = 0;
  Pose at(double s) const;
  const Piece& pieceAt(double s) const;
};

// Lays a course; tries attempts 0, 1, ... (mixed into the seed) until one fits.
Layout layCourse(const LayoutParams& p, std::uint64_t seed);

}  // namespace coursegen
