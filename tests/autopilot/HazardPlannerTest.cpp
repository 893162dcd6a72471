// The autopilot meets the moving hazards of real generated levels: it never drives into a
// smasher's closed footprint (it waits for the gap) and passes spinning barriers without touching
// them, so they still spin when it finishes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "hazards/ObstacleRotator.h"
#include "hazards/ObstacleRotatorZ.h"
#include "hazards/SmasherAnimControler.h"
#include "level/FinishLine.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

// Whether the car's body (0.3 m long, 0.16 m wide, planned as its centre plus margins) overlaps a
// smasher's footprint, in the smasher's own frame.
bool underSmasher(const SmasherAnimControler& sm, Vec3 car) {
  const Transform& t = sm.transform();
  Vec3 d = t.rotation().inverse() * (car - t.position());
  return std::fabs(d.x) < sm.Footprint.x * 0.5f + 0.08f && std::fabs(d.z) < sm.Footprint.y * 0.5f + 0.15f;
}

bool finished(DrivingGround& g) { return g.world().find(names::FinishLine)->getComponent<FinishLine>()->IsFinished; }

}  // namespace

TEST(HazardPlanner, WaitsForASmashersGapAndFinishes) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelMedium1");
  ASSERT_TRUE(g.started);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  auto smashers = g.world().findObjectsOfType<SmasherAnimControler>();
  ASSERT_GE(smashers.size(), 1u) << "the level stands a smasher on its road";
  // When the car comes within 5.5 m of the first smasher (more than it needs to stop from full
  // speed), that smasher closes the road for 2.5 s
  // (its drivers' data says closed whatever its phase), then works as built again.
  SmasherAnimControler& first = *smashers.front();
  const float from = first.BlockedFrom, to = first.BlockedTo;
  double closedAt = -1;
  int hitFrames = 0, waitedFrames = 0;
  g.game->runUntil(
      [&] {
        Vec3 car = g.car()->transform().position();
        double now = g.world().time().time;
        if (closedAt < 0 && distance(car, first.transform().position()) < 5.5f) {
          first.BlockedFrom = -1e9f, first.BlockedTo = 1e9f;
          closedAt = now;
        } else if (closedAt >= 0 && now - closedAt > 2.5 && first.BlockedTo > 1e8f) {
          first.BlockedFrom = from, first.BlockedTo = to;
        }
        for (SmasherAnimControler* sm : smashers)
          if (underSmasher(*sm, car) && sm->blocksRoad()) ++hitFrames;
        if (auto* pilot = g.world().find(names::Player)->getComponent<Autopilot>())
          if (pilot->hazards().holding()) ++waitedFrames;
        return finished(g);
      },
      60 * 120);
  EXPECT_GE(closedAt, 0) << "the car came to the smasher";
  EXPECT_TRUE(finished(g));
  EXPECT_EQ(hitFrames, 0) << "frames the car stood under a closed smasher";
  EXPECT_GT(waitedFrames, 60) << "the car waited while the road was closed";
}

TEST(HazardPlanner, PassesSpinningBarriersWithoutStoppingThem) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy13");
  ASSERT_TRUE(g.started);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  auto rotators = g.world().findObjectsOfType<ObstacleRotator>();
  ASSERT_GE(rotators.size(), 1u);
  g.game->runUntil([&] { return finished(g); }, 60 * 120);
  EXPECT_TRUE(finished(g));
  for (ObstacleRotator* r : rotators) EXPECT_TRUE(r->spinning()) << r->gameObject().name() << " was touched";
}

// Propellers stand on the centre line and sweep the whole lane: the car must time them. A touch
// stops one for good (its arm then stands where it was), so each still spinning at the finish, with
// no recovery, means every pass went through a gap; some of those passes wait for theirs.
TEST(HazardPlanner, TimesPropellersAndLeavesThemSpinning) {
  int heldFrames = 0;
  for (const char* level : {"LevelVeryHard1", "LevelUltraHard40"}) {
    TempFolder tmp;
    DrivingGround g(tmp.path(), level);
    ASSERT_TRUE(g.started) << level;
    g.game->addSystem(std::make_unique<AutopilotAttacher>());
    auto propellers = g.world().findObjectsOfType<ObstacleRotatorZ>();
    ASSERT_GE(propellers.size(), 1u) << level;
    g.game->runUntil(
        [&] {
          if (auto* pilot = g.world().find(names::Player)->getComponent<Autopilot>())
            if (pilot->hazards().holding()) ++heldFrames;
          return finished(g);
        },
        60 * 150);
    EXPECT_TRUE(finished(g)) << level;
    for (ObstacleRotatorZ* r : propellers)
      EXPECT_TRUE(r->spinning()) << level << ": " << r->gameObject().name() << " was touched";
    EXPECT_EQ(g.world().find(names::Player)->getComponent<Autopilot>()->recoveries(), 0) << level;
  }
  EXPECT_GT(heldFrames, 0) << "a propeller across the line is waited for at least once";
}
