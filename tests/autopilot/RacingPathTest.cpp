// The autopilot's racing line: curvature and speed from authored points, and projection that
// keeps to the leg of the course the car is on.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/RacingPath.h"

using namespace cr;

namespace {

// A straight run-up, then a quarter circle of radius r turning right (+Z toward +X), then a straight.
std::vector<Vec3> quarterTurn(float r, float pointStep = 0.5f) {
  std::vector<Vec3> pts;
  for (float z = 0; z < 5; z += pointStep) pts.push_back({0, 0, z});
  int n = int(std::ceil(r * kPi / 2 / pointStep));
  for (int i = 0; i <= n; ++i) {
    float a = float(i) / float(n) * kPi / 2;
    pts.push_back({r - r * std::cos(a), 0, 5 + r * std::sin(a)});
  }
  for (float x = r + pointStep; x < r + 5; x += pointStep) pts.push_back({x, 0, 5 + r});
  return pts;
}

}  // namespace

TEST(RacingPath, CurvatureOfABendMatchesItsRadiusAndSide) {
  for (float r : {1.f, 2.5f}) {
    RacingPath right(quarterTurn(r), {});
    float mid = 5 + r * kPi / 4;  // arc length to the middle of the bend
    EXPECT_NEAR(right.curvatureAt(mid), 1 / r, 0.08f / r) << "r " << r;
    EXPECT_NEAR(right.curvatureAt(2), 0, 1e-3f);
    // The same bend mirrored turns left.
    auto pts = quarterTurn(r);
    for (Vec3& p : pts) p.x = -p.x;
    EXPECT_NEAR(RacingPath(pts, {}).curvatureAt(mid), -1 / r, 0.08f / r);
  }
}

TEST(RacingPath, SpeedDropsBeforeABendWithinTheBrakingBudget) {
  RacingPathLimits lim;
  RacingPath p(quarterTurn(1.f), lim);
  float bend = 5 + kPi / 4;
  float vBend = std::sqrt(lim.lateralAccel * 1.f);
  EXPECT_NEAR(p.speedAt(bend), vBend, 0.15f);
  EXPECT_LE(p.speedAt(0), lim.maxSpeed);
  // Braking from any sample before the bend never needs more than the planned deceleration.
  for (float s = 0; s < bend; s += 0.25f) {
    float v = p.speedAt(s), d = bend - s;
    EXPECT_LE(v * v, vBend * vBend + 2 * lim.brakeDecel * d + 0.05f) << "s " << s;
  }
  EXPECT_GT(p.speedAt(p.length() - 0.1f), vBend + 0.5f) << "speeds up again after the bend";
}

// Straightened inside a corridor, a bend's line runs wide, cuts to the inside and runs wide again:
// it bends far less in all (the integral of the squared curvature), never leaves the room it is
// given, and stays put where there is none (at either end).
TEST(RacingPath, TheLineInsideACorridorIsStraighterAndKeepsWithinIt) {
  RacingPath centre(quarterTurn(1.5f), {});
  const float step = 0.5f;
  const std::size_t n = std::size_t(centre.length() / step) + 1;
  std::vector<float> left(n, 0.4f), right(n, 0.4f);
  left.front() = right.front() = left.back() = right.back() = 0;
  std::vector<Vec3> pts = centre.smoothedInside(step, left, right);
  ASSERT_EQ(pts.size(), n);
  RacingPath smooth(pts, {});
  auto bending = [](const RacingPath& p) {
    float sum = 0;
    for (float s = 0; s < p.length(); s += RacingPath::kStep)
      sum += p.curvatureAt(s) * p.curvatureAt(s) * RacingPath::kStep;
    return sum;
  };
  EXPECT_LT(bending(smooth), 0.7f * bending(centre));
  for (std::size_t i = 0; i < n; ++i) {
    float off = dot(pts[i] - centre.pointAt(float(i) * step), centre.rightAt(float(i) * step));
    EXPECT_GE(off, -left[i] - 1e-4f) << i;
    EXPECT_LE(off, right[i] + 1e-4f) << i;
  }
  EXPECT_NEAR(distance(pts.front(), centre.pointAt(0)), 0, 1e-4f);
  // The apex moves to the inside (the bend turns right: positive offset).
  float apex = 5 + 1.5f * kPi / 4;
  EXPECT_GT(dot(pts[std::size_t(apex / step)] - centre.pointAt(std::round(apex / step) * step), centre.rightAt(apex)),
            0.2f);
}

TEST(RacingPath, ProjectionStaysOnTheLegItIsSearchedOn) {
  // A hairpin: up +Z, round, back down -Z 1.6 m to the right.
  std::vector<Vec3> pts;
  for (float z = 0; z <= 6; z += 1) pts.push_back({0, 0, z});
  for (int i = 1; i < 8; ++i) {
    float a = float(i) / 8 * kPi;
    pts.push_back({0.8f - 0.8f * std::cos(a), 0, 6 + 0.8f * std::sin(a)});
  }
  for (float z = 6; z >= 0; z -= 1) pts.push_back({1.6f, 0, z});
  RacingPath p(pts, {});
  float up = p.project({0.9f, 0, 3}, 3.f);  // nearer the far leg, but searched near s = 3
  EXPECT_NEAR(up, 3.f, 0.05f);
  float whole = p.project({1.5f, 0, 3}, 0, 0, p.length());
  EXPECT_GT(whole, 6 + 0.8f * kPi) << "a search of the whole line finds the far leg";
}

TEST(RacingPath, DegenerateLinesAreEmpty) {
  EXPECT_TRUE(RacingPath({}, {}).empty());
  EXPECT_TRUE(RacingPath({{1, 0, 1}, {1, 0, 1}}, {}).empty());
  RacingPath two({{0, 0, 0}, {0, 0, 3}}, {});
  ASSERT_FALSE(two.empty());
  EXPECT_NEAR(two.length(), 3, RacingPath::kStep);
  EXPECT_NEAR(two.pointAt(100).z, two.length(), 1e-4f) << "clamped at the end";
}
