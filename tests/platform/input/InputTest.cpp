// Touches, keys, pointer routing to widgets, and scripted input timelines.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "platform/ui/internal/EventTrigger.h"
#include "support/SceneWorld.h"

using namespace cr;

namespace {
// Records pointer callbacks in the order they arrive, so that a test can compare the whole
// sequence, including calls that should not have come.
struct Pad : Component {
  std::vector<std::string> got;
  bool receivesPointerEvents() const override { return true; }
  bool handlesDrag() const override { return true; }
  void onPointerDown(PointerEvent&) override { got.push_back("down"); }
  void onPointerUp(PointerEvent&) override { got.push_back("up"); }
  void onPointerClick(PointerEvent&) override { got.push_back("click"); }
  void onBeginDrag(PointerEvent&) override { got.push_back("begin"); }
  void onDrag(PointerEvent&) override { got.push_back("drag"); }
  void onEndDrag(PointerEvent&) override { got.push_back("end"); }
};

// A canvas at the reference size with two overlapping 200x200 rects at the centre; the later one
// draws on top.
struct UiWorld {
  World world;
  EventSystem events;
  GameObject* canvas;
  // The event system is added before any object exists, and the canvas is the parent of each rect
  // made later.
  UiWorld() {
    world.addSystem(&events);
    canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
  }
  // Members are destroyed in reverse order, so events would go before world. The objects are
  // cleared while the event system is still there, and it is then taken out, so the world does not
  // keep a pointer to a dead system.
  ~UiWorld() {
    world.clear();
    world.removeSystem(&events);
  }
  // The position counts from the centre of the canvas, which is the point 960, 540 at the
  // reference size, with y growing upwards.
  GameObject* rect(const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = world.createObject(name, canvas);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  // Pushes one event for finger 0 and steps one frame. Events take effect only in a step, so each
  // touch gets a frame of its own.
  void touch(InputEvent::Kind k, Vec2 p) {
    world.input().push({k, 0, p, {}, 0});
    world.step(1.f / 60.f);
  }
};
}  // namespace

TEST(Input, TouchPhasesAndMovementSinceLastFrame) {
  World w;
  w.input().push({InputEvent::Kind::TouchDown, 0, {100, 100}, {}, 0});
  w.step(0.016f);
  ASSERT_EQ(w.input().touchCount(), 1);
  EXPECT_EQ(w.input().touches()[0].phase, TouchPhase::Began);
  // A step without an event for the finger turns Began into Stationary.
  w.step(0.016f);
  EXPECT_EQ(w.input().touches()[0].phase, TouchPhase::Stationary);
  w.input().push({InputEvent::Kind::TouchMove, 0, {130, 90}, {}, 0});
  w.step(0.016f);
  EXPECT_EQ(w.input().touches()[0].phase, TouchPhase::Moved);
  // The movement from 100, 100 to 130, 90. The built-in mouse axis turns those 30 px into 1.5, or
  // 0.05 for each pixel.
  EXPECT_EQ(w.input().touches()[0].deltaPosition, (Vec2{30, -10}));
  EXPECT_FLOAT_EQ(w.input().axis("Mouse X"), 1.5f);
  // Once set, the provider replaces the value taken from the touch.
  w.input().setAxisProvider([](const std::string& a) { return a == "Mouse X" ? 7.f : 0.f; });
  EXPECT_FLOAT_EQ(w.input().axis("Mouse X"), 7.f);
  w.input().push({InputEvent::Kind::TouchUp, 0, {130, 90}, {}, 0});
  w.step(0.016f);
  // An ended touch stays in the list for one frame, so that game code can see it, and is gone in
  // the next.
  EXPECT_EQ(w.input().touches()[0].phase, TouchPhase::Ended);
  w.step(0.016f);
  EXPECT_EQ(w.input().touchCount(), 0);
}

TEST(Input, KeysDownHeldUp) {
  World w;
  w.input().push({InputEvent::Kind::KeyDown, 0, {}, "space", 0});
  w.step(0.016f);
  EXPECT_TRUE(w.input().keyDown("space"));
  EXPECT_TRUE(w.input().key("space"));
  w.step(0.016f);
  // keyDown holds only in the frame of the press, while key stays true until the release.
  EXPECT_FALSE(w.input().keyDown("space"));
  EXPECT_TRUE(w.input().key("space"));
  w.input().push({InputEvent::Kind::KeyUp, 0, {}, "space", 0});
  w.step(0.016f);
  EXPECT_TRUE(w.input().keyUp("space"));
  EXPECT_FALSE(w.input().key("space"));
}

TEST(PointerEvents, TapClicksTheTopmostTargetAndDragsDoNotClick) {
  UiWorld ui;
  auto* below = ui.rect("Below", {0, 0}, {200, 200})->addComponent<Pad>();
  auto* above = ui.rect("Above", {50, 0}, {200, 200})->addComponent<Pad>();
  // Below covers x from 860 to 1060 and Above from 910 to 1110, so 980 lies in both. Only the one
  // drawn on top gets the touch.
  Vec2 centre{960 + 20, 540};  // inside both
  ui.touch(InputEvent::Kind::TouchDown, centre);
  ui.touch(InputEvent::Kind::TouchUp, centre);
  EXPECT_EQ(above->got, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_TRUE(below->got.empty());
  above->got.clear();
  ui.touch(InputEvent::Kind::TouchDown, centre);
  ui.touch(InputEvent::Kind::TouchMove, centre + Vec2{40, 0});
  ui.touch(InputEvent::Kind::TouchMove, centre + Vec2{60, 0});
  ui.touch(InputEvent::Kind::TouchUp, centre + Vec2{60, 0});
  // The first move gives both the begin and a drag, and the second only a drag. Once a drag has
  // begun, the release sends the end in place of a click.
  EXPECT_EQ(above->got, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  // Outside every rect: nothing.
  above->got.clear();
  ui.touch(InputEvent::Kind::TouchDown, {10, 10});
  ui.touch(InputEvent::Kind::TouchUp, {10, 10});
  EXPECT_TRUE(above->got.empty());
}

TEST(PointerEvents, CanvasScalesTheReferenceLayoutToTheWindow) {
  UiWorld ui;
  ui.world.screen() = {960, 540};  // half the reference size
  GameObject* o = ui.rect("Corner", {0, 0}, {200, 100});
  auto* rt = o->getComponent<RectTransform>();
  // Anchor and pivot sit in the same corner, so the position is the distance between the two
  // corners. At a scale of 960 / 1920 = 0.5, the width of 200 becomes 100 and the margin of 20
  // becomes 10.
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 0};  // bottom-right corner
  rt->anchoredPosition = {-20, 20};
  ScreenRect r = rt->screenRect();
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 50);
  EXPECT_FLOAT_EQ(r.x, 960 - 10 - 100);
  EXPECT_FLOAT_EQ(r.y, 10);
}

TEST(PointerEvents, ButtonsTogglesAndSlidersRespondToTouches) {
  UiWorld ui;
  auto* button = ui.rect("Button", {-400, 0}, {200, 100})->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&](const EventArg&) { ++clicks; });
  ToggleGroup* group = ui.canvas->addComponent<ToggleGroup>();
  auto* t1 = ui.rect("T1", {0, 300}, {100, 100})->addComponent<Toggle>();
  auto* t2 = ui.rect("T2", {200, 300}, {100, 100})->addComponent<Toggle>();
  t1->group = t2->group = group;
  t1->isOn = true;
  auto* slider = ui.rect("Slider", {0, -300}, {400, 40})->addComponent<Slider>();
  ui.world.step(1.f / 60.f);  // starts register the toggles with their group

  Vec2 b{960 - 400, 540};
  ui.touch(InputEvent::Kind::TouchDown, b);
  ui.touch(InputEvent::Kind::TouchUp, b);
  EXPECT_EQ(clicks, 1);
  // A button that is not interactable stays where it is but ignores the tap, so the count remains
  // at 1.
  button->interactable = false;
  ui.touch(InputEvent::Kind::TouchDown, b);
  ui.touch(InputEvent::Kind::TouchUp, b);
  EXPECT_EQ(clicks, 1);

  // The second toggle lies 200 to the right of and 300 above the centre. Switching it on makes the
  // group switch the first one off.
  Vec2 p2{960 + 200, 540 + 300};
  ui.touch(InputEvent::Kind::TouchDown, p2);
  ui.touch(InputEvent::Kind::TouchUp, p2);
  EXPECT_TRUE(t2->isOn);
  EXPECT_FALSE(t1->isOn);
  ui.touch(InputEvent::Kind::TouchDown, p2);  // a group without switch-off keeps one on
  ui.touch(InputEvent::Kind::TouchUp, p2);
  EXPECT_TRUE(t2->isOn);

  // The slider is 400 wide and runs from x 760 to 1160. Pressing its left end gives 0 at once,
  // without a move; at 1060 the value is 300 / 400 = 0.75.
  ui.touch(InputEvent::Kind::TouchDown, {960 - 200, 540 - 300});
  EXPECT_NEAR(slider->value, 0, 1e-5);
  ui.touch(InputEvent::Kind::TouchMove, {960 + 100, 540 - 300});
  ui.touch(InputEvent::Kind::TouchUp, {960 + 100, 540 - 300});
  EXPECT_NEAR(slider->value, 0.75f, 1e-3);
}

TEST(InputScript, ParsesEveryVerbAndReportsTheLineOfAnError) {
  std::string err;
  auto s = InputScript::parse(
      "# a comment\n"
      "0.5 down 960 540\n"
      "0.6 move f1 @Accelerator  # trailing comment\n"
      "0.7 up\n"
      "1 click @Pause\n"
      "1.1 key down space\n"
      "1.2 key press r\n"
      "1.3 axis leftx -0.5\n"
      "1.4 button a 1\n",
      err);
  ASSERT_TRUE(s) << err;
  // Nine lines give eight events, because the comment line gives none. A comment after a command
  // is cut off too.
  ASSERT_EQ(s->events.size(), 8u);
  EXPECT_EQ(s->events[1].finger, 1);
  // The @ only marks a name instead of coordinates and is not part of the stored target.
  EXPECT_EQ(s->events[1].target, "Accelerator");
  struct Bad {
    const char* text;
    const char* expect;
  };
  // Each text breaks one rule: a time that is no number, an unknown verb, a missing position, a
  // wrong key action, a negative time and an extra argument.
  for (Bad b : {Bad{"0.5 down 960 540\nabc down 1 2\n", "line 2"}, Bad{"1 jump\n", "unknown verb"},
                Bad{"1 down\n", "needs a position"}, Bad{"1 key hold x\n", "key down|up|press"}, Bad{"-1 up\n", "time"},
                Bad{"1 up 5 5 5\n", "unexpected"}}) {
    EXPECT_FALSE(InputScript::parse(b.text, err)) << b.text;
    EXPECT_NE(err.find(b.expect), std::string::npos) << err;
  }
}

TEST(InputScript, PlaysTouchesAtNamedObjectsAndKeysAtTheirTimes) {
  UiWorld ui;
  auto* pad = ui.rect("Accelerator", {500, -300}, {200, 200})->addComponent<Pad>();
  std::string err;
  // The last touch goes down and is never lifted, so the pad ends with a lone "down" and no click.
  auto s = InputScript::parse("0.1 click @Accelerator\n0.2 key press space\n0.5 down @Accelerator\n", err);
  ASSERT_TRUE(s) << err;
  InputScriptPlayer player(std::move(*s));
  player.attach(ui.world);
  bool sawSpace = false;
  // Sixty steps cover one second, well past the last event at 0.5 s.
  for (int i = 0; i < 60; ++i) {
    ui.world.step(1.f / 60.f);
    // A press shows in keyDown for a single frame, so every frame has to be looked at and the
    // result collected.
    sawSpace |= ui.world.input().keyDown("space");
  }
  EXPECT_EQ(pad->got, (std::vector<std::string>{"down", "up", "click", "down"}));
  EXPECT_TRUE(sawSpace);
  // A press includes its own release, so the key is not left held.
  EXPECT_FALSE(ui.world.input().key("space"));
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, TypedTextAndBackspaceReachTheFrameTheyHappenIn) {
  World w;
  std::string err;
  auto s = InputScript::parse("0.1 type Ann  Lee\n0.3 key press backspace\n", err);
  ASSERT_TRUE(s) << err;
  // The verb needs something to type; without it the script is refused.
  EXPECT_FALSE(InputScript::parse("0.1 type\n", err));
  InputScriptPlayer player(std::move(*s));
  player.attach(w);
  std::vector<std::string> typed;
  for (int i = 0; i < 30; ++i) {
    w.step(1.f / 60.f);
    // Typed text belongs to one frame, so collecting the frames that have some shows both what
    // arrived and that it came only once. A backspace arrives as a character in the same stream.
    if (!w.input().textTyped().empty()) typed.push_back(w.input().textTyped());
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"Ann Lee", "\b"}));  // words joined by one space
}

TEST(LogCapture, CollectsLinesAndNests) {
  LogCapture outer;
  log::error("Upsss...Something goes wrong");
  {
    LogCapture inner;
    log::info("one");
    // The inner capture holds only lines logged during its own life, while the outer one also
    // receives those logged under the inner.
    EXPECT_EQ(inner.lines(), std::vector<std::string>{"one"});
  }
  EXPECT_EQ(outer.count("Upsss...Something goes wrong"), 1);
  EXPECT_TRUE(outer.contains("one"));
}

TEST(PointerEvents, EventTriggerHoldsAPedalWhileTheFingerIsDown) {
  UiWorld ui;
  auto* trigger = ui.rect("Accelerator", {600, -300}, {200, 300})->addComponent<EventTrigger>();
  std::vector<std::string> calls;
  trigger->pointerDown.addListener([&](const EventArg&) { calls.push_back("press"); });
  trigger->pointerUp.addListener([&](const EventArg&) { calls.push_back("release"); });
  Vec2 p{960 + 600, 540 - 300};
  ui.touch(InputEvent::Kind::TouchDown, p);
  // The trigger reaches 100 to each side of its centre, so a move of 300 leaves it well behind.
  ui.touch(InputEvent::Kind::TouchMove, p + Vec2{300, 0});  // slides off: still held
  EXPECT_EQ(calls, std::vector<std::string>{"press"});
  // The release goes to the object that took the press and not to what is under the finger now;
  // otherwise a pedal would stay pressed.
  ui.touch(InputEvent::Kind::TouchUp, p + Vec2{300, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

TEST(PointerEvents, ImagesBlockTouchesOnlyAsRaycastTargets) {
  UiWorld ui;
  auto* pad = ui.rect("Pad", {0, 0}, {200, 200})->addComponent<Pad>();
  // The image handles no touches, but as a raycast target it still takes them from the pad below.
  auto* cover = ui.rect("Cover", {0, 0}, {200, 200})->addComponent<Image>();  // drawn on top
  Vec2 c{960, 540};
  ui.touch(InputEvent::Kind::TouchDown, c);
  ui.touch(InputEvent::Kind::TouchUp, c);
  EXPECT_TRUE(pad->got.empty());
  // With this off, the image is passed over and the same tap reaches the pad.
  cover->raycastTarget = false;
  ui.touch(InputEvent::Kind::TouchDown, c);
  ui.touch(InputEvent::Kind::TouchUp, c);
  EXPECT_EQ(pad->got, (std::vector<std::string>{"down", "up", "click"}));
}

// Among hundreds of widgets (more than the raycast's memo holds at first), a widget moved or turned
// between two touches is found where it is now: what one raycast worked out is not kept for the next.
TEST(PointerEvents, TouchesFindAMovedWidgetWhereItIsNowAmongMany) {
  UiWorld ui;
  // The rows lie 450 above the centre, from x -900 to 894, clear of every touch below. Each has a
  // child, so 600 rects take part in the search without being hit.
  for (int i = 0; i < 300; ++i) {
    GameObject* row = ui.rect("Row" + std::to_string(i), {-900.f + 6.f * float(i), 450}, {4, 4});
    ui.world.createObject("Dot", row)->addComponent<RectTransform>()->sizeDelta = {2, 2};
  }
  GameObject* padObject = ui.rect("Pad", {0, 0}, {100, 20});
  auto* pad = padObject->addComponent<Pad>();
  const Vec2 centre{960, 540};
  ui.touch(InputEvent::Kind::TouchDown, centre);
  ui.touch(InputEvent::Kind::TouchUp, centre);
  EXPECT_EQ(pad->got, (std::vector<std::string>{"down", "up", "click"}));
  pad->got.clear();
  // Moved by 400, the pad covers x from 1310 to 1410, so the old point at 960 has to miss it.
  padObject->getComponent<RectTransform>()->anchoredPosition = {400, 0};
  ui.touch(InputEvent::Kind::TouchDown, centre);
  ui.touch(InputEvent::Kind::TouchUp, centre);
  EXPECT_TRUE(pad->got.empty());
  // Lying flat the pad reaches only 10 above its centre, so a touch 40 above misses. Turned by 90
  // degrees it reaches 50 and the same point hits.
  ui.touch(InputEvent::Kind::TouchDown, centre + Vec2{400, 40});  // above the flat pad: misses
  ui.touch(InputEvent::Kind::TouchUp, centre + Vec2{400, 40});
  EXPECT_TRUE(pad->got.empty());
  padObject->transform().setLocalEulerAngles({0, 0, 90});  // standing up, it reaches there
  ui.touch(InputEvent::Kind::TouchDown, centre + Vec2{400, 40});
  ui.touch(InputEvent::Kind::TouchUp, centre + Vec2{400, 40});
  EXPECT_EQ(pad->got, (std::vector<std::string>{"down", "up", "click"}));
}
