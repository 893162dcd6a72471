// The intro flight and the tutorial tips of LevelEasy1, through real loads of the level with the
// real car: the intro hides the playing interface and flies the main camera, its skip (or the end
// of its wait) brings the interface back with the run timer from 0; the first level's camera
// demonstration is skipped once seen; a tip volume stops the game once with its tip.
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "game/SceneLookup.h"
#include "level/RacingLine.h"
#include "level/TimerManager.h"
#include "menus/SkipIntroManager.h"
#include "menus/TutoriaAutoSkipManager.h"
#include "menus/TutorialTrigger.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraRig.h"
#include "platform/render/PlayableDirector.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiNavigation.h"
#include "platform/ui/UiWidgets.h"
#include "support/AfterMenuPrefs.h"
#include "support/TempFolder.h"
#include "vehicle/CameraPriorityManager.h"
#include "vehicle/CarController.h"

using namespace cr;

namespace {

constexpr std::string_view kDemoKey = keys::CamDemoSkip;

// LevelEasy1 with "1EasyCamDemoSkip" set before the level starts, as the start-up checker leaves it.
struct IntroLevel {
  testutil::TempFolder data;
  std::unique_ptr<Game> game;
  bool started = false;

  explicit IntroLevel(int camDemo) {
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = "LevelEasy1";
    game = std::make_unique<Game>(o);
    testutil::seedAfterMenuPrefs(game->prefs());
    game->prefs().setInt(kDemoKey, camDemo);
    started = game->start();
  }
  World& world() { return game->world(); }
  void frames(int n) { game->runFrames(n); }
  void seconds(float s) { game->runFrames(int(s * 60 + 0.5f)); }
  bool shown(std::string_view name) { return world().find(name) != nullptr; }
  void press(std::string_view button) { world().find(button)->getComponent<Button>()->press(); }
  float timer() { return findComponent<TimerManager>(world(), names::TimerManager)->Timer; }
  CameraRig* rig() { return findComponent<CameraRig>(world(), names::MainCamera); }
  SkipIntroManager* skip() { return world().findObjectOfType<SkipIntroManager>(); }
  int demoCounter() { return game->prefs().getInt(kDemoKey); }
  CarController* car() { return world().findObjectOfType<CarController>(); }
  // The tip shown now is closed with its button; false when none was shown.
  bool closeTip() {
    if (!shown(names::TutorialPausePanel)) return false;
    press(names::TutorialCloseButton);
    return true;
  }
};

}  // namespace

TEST(TutorialIntro, SkippingAtSecondThreeShowsTheInterfaceAndRestartsTheTimerOnce) {
  IntroLevel l(1);
  ASSERT_TRUE(l.started);
  l.frames(1);
  EXPECT_FALSE(l.shown(names::Accelerator)) << "the interface is hidden during the intro";
  EXPECT_TRUE(l.shown(names::SkipIntroButton));
  EXPECT_TRUE(l.rig()->directed()) << "the intro flies the main camera";
  l.seconds(3);
  EXPECT_NEAR(l.timer(), 3.f, 0.05f);

  l.press(names::SkipIntroButton);
  EXPECT_TRUE(l.skip()->IsSkipped);
  EXPECT_EQ(l.timer(), 0.f);
  EXPECT_TRUE(l.shown(names::Accelerator));
  EXPECT_FALSE(l.shown(names::SkipIntroButton));
  EXPECT_FALSE(l.shown(names::IntroCamera));
  EXPECT_EQ(l.demoCounter(), 0) << "the demonstration has been seen";
  l.frames(1);
  EXPECT_FALSE(l.rig()->directed()) << "back to the level's cameras";
  EXPECT_TRUE(l.closeTip()) << "the first tip comes with the interface, before the player drives";
  EXPECT_TRUE(l.shown(names::Accelerator));

  l.seconds(7.5f);  // past the intro's 8 s wait
  EXPECT_NEAR(l.timer(), 7.5f + 1.f / 60, 0.05f) << "the end of the wait does not reset a skipped intro's timer";
  EXPECT_TRUE(l.shown(names::Accelerator));

  // The next load of the level skips the demonstration and uses the replacement locked camera.
  l.world().loadScene("LevelEasy1");
  l.frames(2);
  EXPECT_TRUE(l.skip()->IsSkipped);
  EXPECT_TRUE(l.closeTip()) << "a reload shows the first tip again";
  EXPECT_TRUE(l.shown(names::Accelerator));
  EXPECT_FALSE(l.shown(names::SkipIntroButton));
  EXPECT_FALSE(l.shown(names::TopDownCamera));
  ASSERT_TRUE(l.shown(names::TopDownCamera2));
  EXPECT_EQ(findComponent<CameraPriorityManager>(l.world(), names::CameraPriorityManager)->_topDownLocked,
            findComponent<OrbitCamera>(l.world(), names::TopDownCamera2));
  EXPECT_EQ(l.rig()->liveCamera(), findComponent<OrbitCamera>(l.world(), names::TopDownCamera2));
  EXPECT_FALSE(l.rig()->directed());
}

TEST(TutorialIntro, UnskippedTheFlightEndsWithTheWaitAndTheTimerStartsThen) {
  IntroLevel l(1);
  ASSERT_TRUE(l.started);
  l.frames(1);
  // The flight comes from the racing line: from above the finish to behind the car at the start.
  auto* director = findComponent<PlayableDirector>(l.world(), names::IntroCamera);
  ASSERT_NE(director, nullptr);
  ASSERT_GE(director->timeline.tracks.size(), 2u);
  const std::vector<TimelineKey>& keys = director->timeline.tracks[1].keys;
  ASSERT_GE(keys.size(), 3u);
  const Vec3 finish = l.world().findObjectOfType<RacingLine>()->Points.back();
  EXPECT_NEAR(keys.front().position.x, finish.x, 0.01f);
  EXPECT_NEAR(keys.front().position.z, finish.z, 0.01f);
  EXPECT_GT(keys.front().position.y, 3.f);
  EXPECT_FLOAT_EQ(keys.back().time, 8.f);
  EXPECT_NEAR(keys.back().position.z, -0.6f, 0.01f);
  EXPECT_NEAR(keys.back().position.y, 1.45f, 0.01f);

  l.seconds(7.9f);
  EXPECT_FALSE(l.shown(names::Accelerator));
  EXPECT_TRUE(l.rig()->directed());
  EXPECT_GT(l.timer(), 7.8f);
  l.seconds(0.2f);
  EXPECT_FALSE(l.shown(names::SkipIntroButton));
  EXPECT_LT(l.timer(), 0.2f) << "the run timer started when the interface came back";
  EXPECT_TRUE(l.closeTip()) << "the first tip opens as the intro hands the screen back";
  EXPECT_TRUE(l.shown(names::Accelerator)) << "the interface is back after 8 s";
  EXPECT_FALSE(l.skip()->IsSkipped);
  EXPECT_FALSE(director->playing());
  EXPECT_FALSE(l.rig()->directed());
  EXPECT_EQ(l.demoCounter(), 0) << "the flight's end counts the demonstration as seen";
}

TEST(TutorialIntro, TheCounterHasNoLowerBoundAndAnythingBelowOneSkips) {
  IntroLevel l(0);
  ASSERT_TRUE(l.started);
  l.frames(1);
  EXPECT_TRUE(l.skip()->IsSkipped);
  EXPECT_TRUE(l.shown(names::Accelerator));
  l.world().findObjectOfType<TutoriaAutoSkipManager>()->CounterForCamDemoSkip();
  EXPECT_EQ(l.demoCounter(), -1);
  l.world().loadScene("LevelEasy1");
  l.frames(2);
  EXPECT_TRUE(l.skip()->IsSkipped);
  EXPECT_FALSE(l.shown(names::SkipIntroButton));
}

// The car drives into the first tip volume: the game stops with the tip, the car is frozen; the
// tip's button resumes. Driving through the same volume again shows nothing.
TEST(TutorialIntro, ATipVolumeStopsTheGameOnceWithItsTip) {
  IntroLevel l(0);
  ASSERT_TRUE(l.started);
  l.frames(1);
  const std::string_view panel = "TutorialPausePanel";
  l.car()->AccelerationInput(1);
  ASSERT_TRUE(l.game->runUntil([&] { return l.shown(panel); }, 5 * 60)) << "the car reaches the first tip";
  EXPECT_EQ(l.world().time().timeScale, 0.f);
  GameObject* label = l.world().find(panel)->findByPath(names::TutorialTipTextPath);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<Text>()->text, "Hold the right pedal to drive forward.");
  EXPECT_FALSE(l.shown(names::Accelerator));
  Rigidbody* body = l.car()->rb;
  EXPECT_EQ(body->constraints, kFreezeAll);
  const Vec3 at = body->transform().position();
  l.seconds(1);
  EXPECT_EQ(body->transform().position(), at) << "nothing moves while the tip is shown";

  l.press(names::TutorialCloseButton);
  EXPECT_FALSE(l.shown(panel));
  EXPECT_EQ(l.world().time().timeScale, 1.f);
  EXPECT_EQ(body->constraints, kFreezeNone);
  EXPECT_TRUE(l.shown(names::Accelerator));

  // Back behind the volume and through it again: no second tip.
  body->transform().setPosition({0, at.y, -0.5f});
  body->setVelocity({});
  l.car()->AccelerationInput(1);
  bool again = false;
  l.game->runUntil(
      [&] {
        again = again || l.shown(panel);
        return body->transform().position().z > 2.f;
      },
      4 * 60);
  EXPECT_GT(body->transform().position().z, 2.f) << "through the volume";
  EXPECT_FALSE(again);
}

// The car starts inside the first tip's volume: while the intro flies the tip waits, and it opens
// when the intro hands the screen back, not over the flight.
TEST(TutorialIntro, TheFirstTipWaitsForTheIntroToEnd) {
  IntroLevel l(1);
  ASSERT_TRUE(l.started);
  l.frames(1);
  l.seconds(2);
  EXPECT_TRUE(l.shown(names::SkipIntroButton));
  EXPECT_FALSE(l.shown("TutorialPausePanel")) << "no tip over the flight";
  l.seconds(6.3f);  // past the intro's 8 s
  EXPECT_FALSE(l.shown(names::SkipIntroButton));
  EXPECT_TRUE(l.shown("TutorialPausePanel")) << "the tip follows the intro";
}

// Keys press the on-screen pedals: while the intro hides them, holding the forward key moves nothing.
TEST(TutorialIntro, KeysDoNotDriveWhileTheIntroHidesThePedals) {
  IntroLevel l(1);
  ASSERT_TRUE(l.started);
  l.frames(1);
  const Vec3 at = l.car()->transform().position();
  l.world().input().push(InputEvent{InputEvent::Kind::KeyDown, 0, {}, "w"});
  l.seconds(3);
  EXPECT_LT(distance(l.car()->transform().position(), at), 0.02f);
}

TEST(TutorialIntro, OnlyThePlayersCarOpensATip) {
  IntroLevel l(0);
  ASSERT_TRUE(l.started);
  l.frames(3);
  l.closeTip();  // the one the car starts in
  auto* tip = findComponent<TutorialTrigger>(l.world(), "TipSteer");
  ASSERT_NE(tip, nullptr);
  Collider* wall = findComponent<Collider>(l.world(), "WallL1");
  ASSERT_NE(wall, nullptr);
  ASSERT_FALSE(wall->gameObject().compareTag(names::PlayerTag));
  tip->onTriggerEnter(*wall);
  l.frames(1);
  EXPECT_FALSE(l.shown("TutorialPausePanel"));
  EXPECT_FALSE(tip->_notTriggered);
  EXPECT_EQ(l.world().time().timeScale, 1.f);
}

// A tip names the control the player last pressed, and follows a change while it is up.
TEST(TutorialIntro, ATipNamesTheControlInUse) {
  IntroLevel l(0);
  ASSERT_TRUE(l.started);
  l.frames(3);
  ASSERT_TRUE(l.shown(names::TutorialPausePanel)) << "the car starts in the first tip's volume";
  Text* label = l.world().find(names::TutorialPausePanel)->findByPath(names::TutorialTipTextPath)->getComponent<Text>();
  EXPECT_EQ(label->text, "Hold the right pedal to drive forward.") << "nothing pressed yet: the on-screen pedals";
  struct Case {
    InputEvent event;
    const char* text;
  };
  const Case cases[] = {
      {{InputEvent::Kind::KeyDown, 0, {}, "w", 0}, "Hold Up (or W) to drive forward."},
      {{InputEvent::Kind::GamepadAxis, 0, {}, "righttrigger", 1.f}, "Hold the right trigger to drive forward."},
      {{InputEvent::Kind::GamepadAxis, 0, {}, "leftx", 0.2f}, "Hold the right trigger to drive forward."},  // drift
      {{InputEvent::Kind::TouchDown, 0, {20, 20}, {}, 0}, "Hold the right pedal to drive forward."},
  };
  for (const Case& c : cases) {
    l.world().input().push(c.event);
    l.frames(1);
    EXPECT_EQ(label->text, c.text);
  }
}

// During the intro the skip button holds the keyboard focus: Tab and the arrows find nothing else
// (the driving controls are no focus stops) and one Enter skips.
TEST(TutorialIntro, DuringTheIntroTheKeysReachOnlyTheSkipButton) {
  IntroLevel l(1);
  ASSERT_TRUE(l.started);
  l.frames(2);
  auto focused = [&] {
    Selectable* s = UiNavigator::of(l.world())->focused(l.world());
    return s ? s->gameObject().name() : std::string();
  };
  auto tap = [&](const char* key) {
    l.world().input().push(InputEvent{InputEvent::Kind::KeyDown, 0, {}, key});
    l.frames(1);
    l.world().input().push(InputEvent{InputEvent::Kind::KeyUp, 0, {}, key});
    l.frames(1);
  };
  EXPECT_EQ(focused(), names::SkipIntroButton);
  l.seconds(0.5f);
  for (const char* key : {"tab", "up", "right", "tab", "down"}) {
    tap(key);
    EXPECT_EQ(focused(), names::SkipIntroButton) << key;
  }
  tap("return");
  EXPECT_TRUE(l.skip()->IsSkipped);
}
