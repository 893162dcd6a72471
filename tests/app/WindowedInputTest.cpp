// Window events into the engine's input: mouse as finger 0, touches as small finger numbers,
// positions flipped to the bottom-left origin, focus loss letting go of everything held.
#include <gtest/gtest.h>

#include "app/WindowedRunner.h"

namespace cr {
namespace {

using T = WindowEvent::Type;
using K = InputEvent::Kind;

WindowEvent ev(T type, float x = 0, float y = 0, std::int64_t finger = 0) {
  WindowEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.finger = finger;
  return e;
}

// Five events go in and three come out, since the hover and the second release give nothing. The y
// flip subtracts from the window height of 720: 20 becomes 700 and 40 becomes 680.
TEST(WindowedInput, MouseIsFingerZeroWithTheOriginBottomLeft) {
  WindowInputTranslator t;
  std::vector<InputEvent> out;
  t.translate(ev(T::MouseMove, 5, 5), 720, out);  // hovering touches nothing
  t.translate(ev(T::MouseDown, 100, 20), 720, out);
  t.translate(ev(T::MouseMove, 130, 40), 720, out);
  t.translate(ev(T::MouseUp, 130, 40), 720, out);
  t.translate(ev(T::MouseUp, 130, 40), 720, out);  // a second release is dropped
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, K::TouchDown);
  EXPECT_EQ(out[0].finger, 0);
  EXPECT_EQ(out[0].position, (Vec2{100, 700}));
  EXPECT_EQ(out[1].kind, K::TouchMove);
  EXPECT_EQ(out[1].position, (Vec2{130, 680}));
  EXPECT_EQ(out[2].kind, K::TouchUp);
}

// Window finger ids can be any size, so they are mapped to small numbers from 1 up, 0 being the
// mouse. Here 9001 gets 1 and 42 gets 2; lifting 9001 frees 1, which 7 then takes. Fingers 42 and
// 7 are left down at the end.
TEST(WindowedInput, TouchFingersGetTheSmallestFreeNumber) {
  WindowInputTranslator t;
  std::vector<InputEvent> out;
  t.translate(ev(T::FingerDown, 10, 10, 9001), 100, out);
  t.translate(ev(T::FingerDown, 20, 20, 42), 100, out);
  t.translate(ev(T::FingerUp, 10, 10, 9001), 100, out);
  t.translate(ev(T::FingerDown, 30, 30, 7), 100, out);    // takes the freed 1
  t.translate(ev(T::FingerMove, 31, 31, 555), 100, out);  // unknown finger: ignored
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].finger, 1);
  EXPECT_EQ(out[1].finger, 2);
  EXPECT_EQ(out[2].kind, K::TouchUp);
  EXPECT_EQ(out[2].finger, 1);
  EXPECT_EQ(out[3].finger, 1);
  EXPECT_EQ(out[3].position, (Vec2{30, 70}));
  EXPECT_EQ(t.fingersDown(), 2);
}

TEST(WindowedInput, KeysPadsAndFocus) {
  WindowInputTranslator t;
  std::vector<InputEvent> out;
  WindowEvent k = ev(T::KeyDown);
  k.name = "up";
  t.translate(k, 100, out);
  k.repeat = true;
  t.translate(k, 100, out);  // repeats are not new presses
  WindowEvent a = ev(T::GamepadAxis);
  a.name = "righttrigger";
  a.value = 0.75f;
  t.translate(a, 100, out);
  WindowEvent b = ev(T::GamepadButton);
  b.name = "y";
  b.down = true;
  t.translate(b, 100, out);
  t.translate(ev(T::MouseDown, 1, 1), 100, out);
  t.translate(ev(T::FingerDown, 2, 2, 3), 100, out);
  // Drops the events of the setup, so that the count below covers just what losing focus produces:
  // one release for the mouse and one for the finger. The held key gets no release event of its
  // own here.
  out.clear();
  t.translate(ev(T::FocusLost), 100, out);
  ASSERT_EQ(out.size(), 3u);  // both touches released, then the focus event
  EXPECT_EQ(out[0].kind, K::TouchUp);
  EXPECT_EQ(out[1].kind, K::TouchUp);
  EXPECT_EQ(out[2].kind, K::Focus);
  EXPECT_EQ(out[2].value, 0);
  EXPECT_EQ(t.fingersDown(), 0);

  out.clear();
  // k still has its repeat flag set, so this press gives nothing even after the focus loss, while
  // the key's release that follows does come through. With the axis and the button, four events
  // therefore make three.
  t.translate(k, 100, out);
  k.repeat = false;
  k.type = T::KeyUp;
  t.translate(k, 100, out);
  t.translate(a, 100, out);
  t.translate(b, 100, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, K::KeyUp);
  EXPECT_EQ(out[1].kind, K::GamepadAxis);
  EXPECT_EQ(out[1].name, "righttrigger");
  EXPECT_FLOAT_EQ(out[1].value, 0.75f);
  EXPECT_EQ(out[2].kind, K::GamepadButton);
  // A button has no analogue value of its own, so its down flag arrives as 1.
  EXPECT_FLOAT_EQ(out[2].value, 1);
}

}  // namespace
}  // namespace cr
