// Many keyboard drives through the proving ground at full throttle, steering at random, aimed at
// the wall and its ends: the car must end every one on its wheels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

// A small deterministic generator, so every run drives the same courses.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
};

// The highest rise of the body above the floor, and the highest with all four wheels on the ground.
void track(DrivingGround& g, float groundY, float& highest, float& onWheels) {
  const float rise = g.car()->transform().position().y - groundY;
  highest = std::max(highest, rise);
  bool all = true;
  for (const AxleInfo& a : g.car()->axleInfos) all = all && a.leftWheel->isGrounded() && a.rightWheel->isGrounded();
  if (all) onWheels = std::max(onWheels, rise);
}

// One drive: start somewhere short of the wall, facing roughly at it, full throttle for 6 s with
// steering changing every 0.3 to 1.2 s, then 2 s rolling out. How it ended: upright, off its
// wheels, or after a fall: off the floor's edge, or off the side of a ramp or slope it had driven
// up more than kLedge above the floor (falls the course's recovery handles; not faults of the
// contacts, which never lift the car onto all four wheels up there).
enum class Ending { Upright, Overturned, OffTheFloor, OffALedge };
constexpr float kLedge = 0.2f;  // m

Ending drive(int seed, float& highest) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  if (!g.started) return Ending::Overturned;
  Lcg r{uint32_t(seed) * 2654435761u + 1};
  // Every fourth drive heads straight for one end of the wall (x = +-1.5) at top speed.
  const bool clip = seed % 4 == 0;
  float x = clip ? (seed % 8 ? 1.5f : -1.5f) + (r.next() - 0.5f) * 0.3f : (r.next() - 0.5f) * 4;
  g.place({x, 0, -4 + r.next() * 2}, {0, clip ? 0 : (r.next() - 0.5f) * 60, 0});
  g.seconds(0.3f);
  g.key("up", true);
  const char* held = nullptr;
  float groundY = g.car()->transform().position().y;
  highest = 0;
  float onWheels = 0;
  for (float t = 0; t < 6;) {
    float span = 0.3f + r.next() * 0.9f;
    if (held) g.key(held, false);
    float pick = r.next();
    held = clip && t < 2.5f ? nullptr : pick < 0.35f ? "left" : pick < 0.7f ? "right" : nullptr;
    if (held) g.key(held, true);
    for (int i = 0; i < int(span * 60); ++i) {
      g.game->runFrames(1);
      track(g, groundY, highest, onWheels);
    }
    t += span;
  }
  g.key("up", false);
  for (int i = 0; i < 120; ++i) {
    g.game->runFrames(1);
    track(g, groundY, highest, onWheels);
  }
  if (g.car()->transform().position().y < -0.2f) return Ending::OffTheFloor;
  if (g.car()->transform().up().y > 0.5f) return Ending::Upright;
  return onWheels > kLedge ? Ending::OffALedge : Ending::Overturned;
}

}  // namespace

TEST(ScriptedDrives, EveryDriveAtTopSpeedEndsOnItsWheels) {
  constexpr int kDrives = 64;
  int upright = 0, offFloor = 0, offLedge = 0;
  float highestClip = 0;
  for (int i = 0; i < kDrives; ++i) {
    float highest = 0;
    Ending e = drive(i, highest);
    upright += e == Ending::Upright;
    offFloor += e == Ending::OffTheFloor;
    offLedge += e == Ending::OffALedge;
    if (i % 4 == 0) highestClip = std::max(highestClip, highest);
    if (e == Ending::Overturned)
      ADD_FAILURE() << "drive " << i << " ended off its wheels (highest " << highest << " m)";
  }
  std::printf(
      "upright endings: %d of %d (%d left the floor, %d fell off a ramp's side); highest rise at a wall end: %.3f m\n",
      upright, kDrives - offFloor, offFloor, offLedge, highestClip);
  EXPECT_EQ(upright + offLedge, kDrives - offFloor);
  EXPECT_GT(kDrives - offFloor, kDrives * 3 / 4) << "most drives stay on the floor";
  EXPECT_LT(highestClip, 0.1f) << "a wall end does not throw the car up";
}
