// The smasher's cycle of play and rest, its phase as drivers read it, and what it does to the car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hazards/SmasherAnimControler.h"
#include "platform/core/Animation.h"
#include "support/HazardLevel.h"

using namespace cr;
using cr::testutil::HazardLevel;

namespace {

constexpr float kCarTop = 0.1f;  // metres: a stamp lower than this closes the road to the car

std::string smasherAt(float z, float play, float rest) {
  return R"({"template": "Smasher", "position": [0, 0, )" + std::to_string(z) +
         R"(], "overrides": {"": {"SmasherAnimControler": {"_playDuration": )" + std::to_string(play) +
         R"(, "_restDuration": )" + std::to_string(rest) + "}}}}";
}

float stampHeight(HazardLevel& level) { return level.object("Smasher")->findChild("Stamp")->transform().position().y; }

}  // namespace

// Plays for _playDuration, stands where it is for _restDuration, and goes on from there: the
// animation resumes where it stopped, so the stamp never jumps and the clip time is the time
// played so far. The phase it reports for drivers matches what the stamp does, half a second ahead.
TEST(Smasher, CyclesPlayAndRestResumingWhereItStoppedAndReportsItsGap) {
  struct Case {
    float play, rest;
  } cases[] = {{2, 1}, {1.2f, 0.5f}};  // the second stops with the stamp down and rests closed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.play);
    HazardLevel level(smasherAt(3, c.play, c.rest));
    ASSERT_TRUE(level.start());
    auto* smasher = level.find<SmasherAnimControler>("Smasher");
    ASSERT_NE(smasher, nullptr);
    const int cycle = int(std::lround((c.play + c.rest) * 60));
    const int frames = 3 * cycle + 60;
    std::vector<float> height, clip;
    std::vector<bool> playing, predicted;
    for (int i = 0; i < frames; ++i) {
      level.frames(1);
      ASSERT_NE(smasher->_anim, nullptr);
      height.push_back(stampHeight(level));
      clip.push_back(smasher->_anim->stateTime());
      playing.push_back(smasher->playing());
      predicted.push_back(smasher->blocksRoad(0.5f));
    }
    int predictionMisses = 0, playedFrames = 0;
    for (int i = 0; i < frames; ++i) {
      const float inCycle = std::fmod((i + 1) / 60.f, c.play + c.rest);
      // Playing in the first _playDuration of each cycle (a frame of rounding at the edges).
      if (std::abs(inCycle - c.play) > 0.04f && inCycle > 0.04f) {
        EXPECT_EQ(playing[i], inCycle < c.play) << i;
      }
      if (playing[i]) ++playedFrames;
      EXPECT_NEAR(clip[i], playedFrames / 60.f, 2.5f / 60.f) << i << ": the clip runs on from where it stopped";
      if (i > 0) {
        EXPECT_LT(std::abs(height[i] - height[i - 1]), 0.03f) << i << ": no jump back to the clip's start";
      }
      if (i > 0 && !playing[i] && !playing[i - 1]) {
        EXPECT_FLOAT_EQ(height[i], height[i - 1]) << i;
      }
      const bool closed = height[i] < kCarTop;
      if (i >= 30 && predicted[i - 30] != closed) ++predictionMisses;
    }
    EXPECT_LE(predictionMisses, 4);  // only around the edges of the gap
    EXPECT_TRUE(smasher->_courutineIsRunning);
  }
}

// A car parked under the stamp is pressed into the carpet while the stamp is down and cannot
// drive away; it is free again once the stamp has lifted.
TEST(Smasher, CrushesTheCarUnderItWhileDown) {
  HazardLevel level(smasherAt(0, 2, 1));
  ASSERT_TRUE(level.start());
  auto* smasher = level.find<SmasherAnimControler>("Smasher");
  const float restHeight = level.carPosition().y;
  ASSERT_TRUE(level.game->runUntil([&] { return stampHeight(level) < 0.01f; }, 120));
  level.frames(3);
  EXPECT_TRUE(smasher->blocksRoad());
  EXPECT_LT(level.carPosition().y, restHeight - 0.03f);
  const float z = level.carPosition().z;
  level.key("up", true);
  level.seconds(0.3f);
  EXPECT_NEAR(level.carPosition().z, z, 0.02f);
  ASSERT_TRUE(level.game->runUntil([&] { return !smasher->blocksRoad(); }, 120));
  level.seconds(1.0f);
  level.key("up", false);
  EXPECT_GT(level.carPosition().z, z + 0.3f);
  EXPECT_NEAR(level.carPosition().y, restHeight, 0.02f);
}

// Driving at it while it is down, the car is stopped in front of the stamp until the gap opens;
// then it drives through.
TEST(Smasher, BlocksTheRoadWhileDownAndLetsTheCarThroughTheGap) {
  HazardLevel level(smasherAt(0.7f, 2, 1));
  ASSERT_TRUE(level.start());
  auto* smasher = level.find<SmasherAnimControler>("Smasher");
  ASSERT_TRUE(level.game->runUntil([&] { return stampHeight(level) < 0.01f; }, 120));
  const float open = smasher->nextOpenIn();
  EXPECT_GT(open, 0.4f);
  level.key("up", true);
  level.seconds(open - 0.1f);
  EXPECT_LT(level.carPosition().z, 0.7f - 0.12f - 0.14f);  // nose short of the stamp's face
  EXPECT_TRUE(smasher->blocksRoad());
  ASSERT_TRUE(level.game->runUntil([&] { return level.carPosition().z > 1.2f; }, 120));
  level.key("up", false);
  EXPECT_FALSE(smasher->blocksRoad());
}
