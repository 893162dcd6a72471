// Pointer routing of taps shorter than a frame: the window can deliver a press and its release
// between two frames, and the tap must still click what it landed on.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

using namespace cr;

namespace {

struct Recorder : Component {
  std::vector<std::string> got;
  bool receivesPointerEvents() const override { return true; }
  void onPointerDown(PointerEvent&) override { got.push_back("down"); }
  void onPointerUp(PointerEvent&) override { got.push_back("up"); }
  void onPointerClick(PointerEvent&) override { got.push_back("click"); }
};

// A 200x200 button at the centre of a reference-sized canvas, with a recorder beside it.
struct TapWorld {
  World world;
  EventSystem events;
  Button* button;
  Recorder* rec;
  int clicks = 0;
  TapWorld() {
    world.addSystem(&events);
    GameObject* canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* b = world.createObject("Button", canvas);
    b->addComponent<RectTransform>()->sizeDelta = {200, 200};
    button = b->addComponent<Button>();
    rec = b->addComponent<Recorder>();
    button->onClick.addListener([this](const EventArg&) { ++clicks; });
  }
  ~TapWorld() {
    world.clear();
    world.removeSystem(&events);
  }
  void push(InputEvent::Kind k, Vec2 p) { world.input().push({k, 0, p, {}, 0}); }
  void frame() { world.step(1.f / 60.f); }
};

constexpr Vec2 kOnButton{960, 540};
constexpr Vec2 kOffButton{200, 200};

}  // namespace

TEST(UiEvents, PressAndReleaseInOneFrameIsATap) {
  struct Case {
    const char* what;
    Vec2 down, up;
    std::vector<std::string> events;
    int clicks;
  };
  const Case cases[] = {
      {"on the button", kOnButton, kOnButton, {"down", "up", "click"}, 1},
      {"beside the button", kOffButton, kOffButton, {}, 0},
      // The frame keeps only where the finger left: a tap that slid off the button is not a click.
      {"pressed on, released off", kOnButton, kOffButton, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapWorld t;
    t.push(InputEvent::Kind::TouchDown, c.down);
    t.push(InputEvent::Kind::TouchUp, c.up);
    t.frame();
    t.frame();
    EXPECT_EQ(t.rec->got, c.events);
    EXPECT_EQ(t.clicks, c.clicks);
    EXPECT_FALSE(t.button->pressed());
  }
}

TEST(UiEvents, ATapOverTwoFramesStillClicksOnce) {
  TapWorld t;
  t.push(InputEvent::Kind::TouchDown, kOnButton);
  t.frame();
  t.push(InputEvent::Kind::TouchUp, kOnButton);
  t.frame();
  t.frame();
  EXPECT_EQ(t.rec->got, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(t.clicks, 1);
}

TEST(UiEvents, AFingerHeldAcrossASceneChangeDoesNotClickOnRelease) {
  TapWorld t;
  t.push(InputEvent::Kind::TouchDown, kOffButton);
  t.frame();
  t.events.sceneUnloading(t.world);              // what a scene load does while the finger stays down
  t.push(InputEvent::Kind::TouchUp, kOnButton);  // lifted where the new scene has a button
  t.frame();
  EXPECT_EQ(t.clicks, 0);
  EXPECT_TRUE(t.rec->got.empty());
}

// A bar turned by its own angle and its parents' is hit along its turned length only, and a root
// destroyed this frame takes no taps before the destruction is carried out.
TEST(UiEvents, RaycastsFollowTurnedWidgetsAndSkipRootsDestroyedThisFrame) {
  TapWorld tw;
  GameObject* bar = &tw.button->gameObject();
  GameObject* canvas = bar->parent();
  bar->getComponent<RectTransform>()->sizeDelta = {400, 40};
  struct Case {
    float own, parent;
    bool alongX;  // the bar lies along the screen's x axis
  };
  const Case cases[] = {{0, 0, true}, {90, 0, false}, {0, 90, false}, {45, 45, false}, {90, -90, true}, {0, 0, true}};
  for (const Case& c : cases) {
    bar->transform().setLocalEulerAngles({0, 0, c.own});
    canvas->transform().setLocalEulerAngles({0, 0, c.parent});
    const GameObject* onX = tw.events.raycast(tw.world, kOnButton + Vec2{150, 0});
    const GameObject* onY = tw.events.raycast(tw.world, kOnButton + Vec2{0, 150});
    EXPECT_EQ(onX == bar, c.alongX) << c.own << " " << c.parent;
    EXPECT_EQ(onY == bar, !c.alongX) << c.own << " " << c.parent;
  }
  EXPECT_EQ(tw.events.raycast(tw.world, kOnButton), bar);
  tw.world.destroy(canvas);
  EXPECT_EQ(tw.events.raycast(tw.world, kOnButton), nullptr);
}
