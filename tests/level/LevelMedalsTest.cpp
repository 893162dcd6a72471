// Medals on the finish panel: the autopilot's lap on a generated course earns the medal its
// targets were set for (gold a little faster than the autopilot, so its own lap is silver), shown
// beside the best time.
#include <gtest/gtest.h>

#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "level/FinishRewardUI.h"
#include "level/LevelMedals.h"
#include "platform/ui/UiGraphics.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

TEST(LevelMedals, TheFinishPanelShowsTheMedalTheBestTimeEarns) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy4");
  ASSERT_TRUE(g.started);
  auto* medals = g.world().find(names::Course)->getComponent<LevelMedals>();
  ASSERT_NE(medals, nullptr);
  EXPECT_LT(medals->Gold, medals->Silver);
  EXPECT_LT(medals->Silver, medals->Bronze);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  auto* finish = g.world().find(names::FinishLine)->getComponent<FinishLine>();
  g.game->runUntil([&] { return finish->IsFinished; }, 60 * 120);
  ASSERT_TRUE(finish->IsFinished);
  g.seconds(3);  // slow motion, then the panel
  auto* ui = g.world().findObjectOfType<FinishRewardUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->_medal, nullptr);
  EXPECT_EQ(ui->_medal->text, "Silver");
}
