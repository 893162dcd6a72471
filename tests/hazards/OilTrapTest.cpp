// The oil patch: grip drops while the car's wheels are in it and comes back when they leave; the
// patch reports the car's entry with its two diagnostic lines, once for the car.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/HazardLevel.h"

using namespace cr;
using cr::testutil::HazardLevel;

namespace {
WheelCollider* wheel(HazardLevel& level, const char* name) {
  return level.object(names::Player)->findByPath(std::string("Car/") + name)->getComponent<WheelCollider>();
}
}  // namespace

TEST(OilTrap, LowersGripWhileTheCarIsInsideAndRestoresIt) {
  HazardLevel level(R"({"template": "OilTrap", "position": [0, 0, 0.9]})");
  ASSERT_TRUE(level.start());
  WheelCollider* front = wheel(level, "WheelFL");
  WheelCollider* rear = wheel(level, "WheelRR");
  const WheelFrictionCurve forward = front->forwardFriction, sideways = rear->sidewaysFriction;
  LogCapture log;
  // Both axles on the oil (the patch runs from z 0.55 to 1.25).
  ASSERT_TRUE(level.driveUntil([&] { return level.carPosition().z > 0.9f; }));
  EXPECT_FLOAT_EQ(front->forwardFriction.stiffness, 0.45f);
  EXPECT_FLOAT_EQ(front->sidewaysFriction.stiffness, 0.45f);
  EXPECT_FLOAT_EQ(rear->forwardFriction.stiffness, 0.45f);
  EXPECT_FLOAT_EQ(rear->sidewaysFriction.stiffness, 0.4f);
  EXPECT_FLOAT_EQ(front->forwardFriction.extremumSlip, forward.extremumSlip);  // only the stiffness changes
  EXPECT_EQ(log.count("Dziala1"), 1);
  EXPECT_EQ(log.count("Dziala2"), 1);
  // Past the patch: every curve as it was.
  ASSERT_TRUE(level.driveUntil([&] { return level.carPosition().z > 1.6f; }));
  EXPECT_EQ(front->forwardFriction, forward);
  EXPECT_EQ(rear->sidewaysFriction, sideways);
  EXPECT_EQ(log.count("Dziala1"), 1);
}
