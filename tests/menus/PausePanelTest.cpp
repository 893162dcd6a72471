// The pause and game-over panels in the real level: pausing stops play and resuming restores it,
// the shared time scale ends at each panel's own value, a finished level cannot be paused, the
// pause panel always leads back to the main menu, and the small helpers around the panels.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "level/PausePanel.h"
#include "menus/DisableAfterTime.h"
#include "menus/DisableOnPause.h"
#include "menus/ItemDisable.h"
#include "menus/UIPanelManager.h"
#include "platform/core/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "support/LevelRun.h"
#include "vehicle/CarController.h"

using namespace cr;
using testutil::LevelRun;

namespace {

GameObject* byPath(World& w, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* root = w.find(path.substr(0, slash));
  return root ? root->findByPath(path.substr(slash + 1)) : nullptr;
}

GameObject& pausePanel(LevelRun& r) { return *byPath(r.world(), "LevelPanels/PanelsCanvas/PausePanel"); }
GameObject& gameOverPanel(LevelRun& r) { return *byPath(r.world(), "LevelPanels/PanelsCanvas/GameOverPanel"); }
UIPanelManager& panels(LevelRun& r) { return *r.find<UIPanelManager>(names::UIPanelManager); }

// A finger's quick tap on the centre of an interface object: down and up within one frame.
void tap(LevelRun& r, GameObject& o) {
  Vec2 at = o.getComponent<RectTransform>()->screenRect().center();
  r.world().input().push({InputEvent::Kind::TouchDown, 0, at, {}, 0});
  r.world().input().push({InputEvent::Kind::TouchUp, 0, at, {}, 0});
  r.frames(1);
}

}  // namespace

TEST(PausePanel, EscapePausesThePlayAndEscapeResumesIt) {
  LevelRun r;
  PausePanel& panel = *pausePanel(r).getComponent<PausePanel>();
  std::vector<GameObject*> hidden = panel._uIObjects;
  ASSERT_GE(hidden.size(), 2u) << "the pause button and the driving controls";
  GameObject* engine = r.object(names::EngineAudio);
  ASSERT_NE(engine, nullptr);
  GameObject& car = *r.player().findChild(names::Car);
  car.getComponent<Rigidbody>()->setVelocity({0, 0, 1.5f});  // rolling when the player pauses
  r.frames(1);

  r.tapKey("escape");
  EXPECT_TRUE(pausePanel(r).activeSelf());
  EXPECT_EQ(r.world().time().timeScale, 0.f);
  for (GameObject* o : hidden) EXPECT_FALSE(o->activeSelf()) << o->name();
  EXPECT_FALSE(engine->activeSelf()) << "the engine falls silent";
  const Vec3 at = car.transform().position();
  const double physicsTime = r.world().time().fixedTime;
  r.frames(60);
  EXPECT_EQ(r.world().time().fixedTime, physicsTime) << "physics stands still";
  EXPECT_EQ(car.transform().position(), at);

  r.tapKey("escape");
  EXPECT_FALSE(pausePanel(r).activeSelf());
  EXPECT_EQ(r.world().time().timeScale, 1.f);
  for (GameObject* o : hidden) EXPECT_TRUE(o->activeSelf()) << o->name();
  EXPECT_TRUE(engine->activeSelf());
  r.frames(10);
  EXPECT_GT((car.transform().position() - at).length(), 0.01f) << "the car rolls on";
}

TEST(PausePanel, TheFrameRateDisplayComesBackOnlyWhenSwitchedOn) {
  for (int fpsCounter : {0, 1}) {
    SCOPED_TRACE(fpsCounter);
    LevelRun r;
    r.game->prefs().setInt("FPSCounter", fpsCounter);
    GameObject* fps = r.world().createObject(std::string(names::FpsCounterDisplay));
    fps->setActive(false);  // hidden at start with the counter off
    pausePanel(r).getComponent<PausePanel>()->_uIObjects.push_back(fps);
    panels(r).UIPausePanelActivator();
    panels(r).UIPausePanelDisactivator();
    EXPECT_EQ(fps->activeSelf(), fpsCounter != 0);
  }
}

// One time scale for every panel: each panel sets its own value when shown and its own restore
// value when hidden, whatever the time scale was before it opened.
TEST(PausePanel, EachPanelEndsAtItsOwnTimeScale) {
  LevelRun r;
  PausePanel& over = *gameOverPanel(r).getComponent<PausePanel>();
  over._timeScaleOnShow = 0.3f;
  over._timeScaleOnHide = 0.5f;
  r.world().time().timeScale = 0.2f;  // slowed by something else before the pause
  panels(r).UIPausePanelActivator();
  EXPECT_EQ(r.world().time().timeScale, 0.f);
  panels(r).UIGameOverPanelActivator();
  EXPECT_EQ(r.world().time().timeScale, 0.3f);
  panels(r).UIGameOverPanelDisactivator();
  EXPECT_EQ(r.world().time().timeScale, 0.5f);
  panels(r).UIPausePanelDisactivator();
  EXPECT_EQ(r.world().time().timeScale, 1.f);
}

TEST(PausePanel, AFinishedLevelCannotBePausedNorEndedByTheGameOverPanel) {
  LevelRun r;
  r.find<FinishLine>(names::FinishLine)->IsFinished = true;
  r.world().time().timeScale = 0.2f;  // the finish slow motion
  r.tapKey("escape");
  panels(r).UIPausePanelActivator();
  panels(r).UIGameOverPanelActivator();
  EXPECT_FALSE(pausePanel(r).activeSelf());
  EXPECT_FALSE(gameOverPanel(r).activeSelf());
  EXPECT_EQ(r.world().time().timeScale, 0.2f);
}

TEST(PausePanel, QuickTapsPauseAndLeaveForTheMainMenu) {
  LevelRun r;
  tap(r, *byPath(r.world(), "LevelPanels/PanelsCanvas/PauseButton"));
  ASSERT_TRUE(pausePanel(r).activeSelf());
  tap(r, *byPath(r.world(), "LevelPanels/PanelsCanvas/PausePanel/Card/MainMenuButton"));
  r.settle();
  EXPECT_EQ(r.world().activeSceneName(), "MainMenu1");
  EXPECT_EQ(r.world().time().timeScale, 1.f) << "the menu runs at normal speed";
}

TEST(PausePanel, GameOverRestartReloadsTheLevelRunning) {
  LevelRun r("LevelEasy2");  // no tip opens the reloaded level
  panels(r).UIGameOverPanelActivator();
  ASSERT_EQ(r.world().time().timeScale, 0.f);
  tap(r, *byPath(r.world(), "LevelPanels/PanelsCanvas/GameOverPanel/Card/ButtonsHolder/RestartButton"));
  r.settle();
  EXPECT_EQ(r.world().activeSceneName(), "LevelEasy2");
  EXPECT_FALSE(gameOverPanel(r).activeSelf());
  EXPECT_EQ(r.world().time().timeScale, 1.f);
}

TEST(PausePanel, HelpersHideOnPauseGiveUpInGameTimeAndSwapItems) {
  LevelRun r;
  GameObject* hint = r.world().createObject("Hint");
  hint->addComponent<DisableOnPause>();
  GameObject* failure = r.world().createObject("FailurePanel");
  failure->setActive(false);
  GameObject* waiting = r.world().createObject("Waiting");
  auto* giveUp = waiting->addComponent<DisableAfterTime>();
  giveUp->_disableTime = 10;
  giveUp->_failurePanel = failure;
  GameObject* item = r.world().createObject("ItemDisplay");
  GameObject* cover = r.world().createObject("Cover");
  cover->setActive(false);
  cover->addComponent<ItemDisable>()->_uIItemDisplay = item;

  r.frames(5 * 60);
  panels(r).UIPausePanelActivator();
  r.frames(20 * 60);  // paused: game time stands, the wait does not run out
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(failure->activeSelf());
  EXPECT_TRUE(waiting->activeSelf());
  panels(r).UIPausePanelDisactivator();
  r.frames(5 * 60 + 6);
  EXPECT_FALSE(hint->activeSelf()) << "stays hidden after the pause";
  EXPECT_TRUE(failure->activeSelf());
  EXPECT_FALSE(waiting->activeSelf());

  // Hidden before its time, the indicator never gives up, even once shown again.
  GameObject* failure2 = r.world().createObject("FailurePanel2");
  failure2->setActive(false);
  GameObject* waiting2 = r.world().createObject("Waiting2");
  auto* giveUp2 = waiting2->addComponent<DisableAfterTime>();
  giveUp2->_disableTime = 1;
  giveUp2->_failurePanel = failure2;
  r.frames(10);
  waiting2->setActive(false);
  waiting2->setActive(true);
  r.frames(120);
  EXPECT_FALSE(failure2->activeSelf());

  cover->setActive(true);
  EXPECT_FALSE(item->activeSelf());
  cover->setActive(false);
  EXPECT_TRUE(item->activeSelf());
}

TEST(PausePanel, ThePauseButtonPulsesOnceTheCarIsStuck) {
  LevelRun r;
  Animator& pulse = *byPath(r.world(), "LevelPanels/PanelsCanvas/PauseButton")->getComponent<Animator>();
  CarController& car = *r.player().getComponentInChildren<CarController>();
  // Held against an immovable wall: full throttle, no speed.
  r.player().findChild(names::Car)->getComponent<Rigidbody>()->setKinematic(true);
  r.world().input().push({InputEvent::Kind::KeyDown, 0, {}, "up", 0});
  r.frames(60);
  EXPECT_FALSE(car.IsStuck);
  EXPECT_FALSE(pulse.GetBool("IsPulse"));
  r.frames(90);
  ASSERT_TRUE(car.IsStuck);
  EXPECT_TRUE(pulse.GetBool("IsPulse"));
  r.frames(1);
  EXPECT_EQ(pulse.currentState(), "Pulse");
}
