#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace cr {
namespace {

// Puts an environment variable back as it was.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : _name(name) {
    if (const char* v = std::getenv(name)) _old = v;
    unsetenv(name);
  }
  ~EnvGuard() {
    if (_old) setenv(_name, _old->c_str(), 1);
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// With no display SDL would quietly fall back to an invisible window; the game must say so and
// stop instead of running unseen.
TEST(SdlWindow, VisibleWindowWithoutDisplayFailsWithAReason) {
  if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced)
    GTEST_SKIP() << "SDL_VIDEODRIVER is forced to " << forced;
  EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY");
  LogCapture log;
  SdlWindow window;
  EXPECT_FALSE(window.open("no display", 320, 200, true));
  EXPECT_FALSE(window.isOpen());
  EXPECT_NE(window.lastError().find("display"), std::string::npos) << window.lastError();
  EXPECT_EQ(log.count("window:"), 1);
  std::vector<WindowEvent> events;
  window.pollEvents(events);  // harmless on a closed window
  window.swap();
  EXPECT_TRUE(events.empty());
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

// SDL's own events, pushed into its queue, come out as the game's plain events.
TEST(SdlWindow, TranslatesInputIntoWindowEvents) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY unset); run under xvfb-run";
  LogCapture quiet;
  SdlWindow window(SdlWindowOptions{true});
  if (!window.open("events", 400, 300, true)) GTEST_SKIP() << window.lastError();
  std::vector<WindowEvent> drained;
  window.pollEvents(drained);  // whatever the window system sent on opening

  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  auto key = [&](SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    push(e);
  };
  key(SDLK_LEFT, true);
  key(SDLK_a, true);
  key(SDLK_SPACE, true);
  key(SDLK_ESCAPE, true);
  key(SDLK_F11, false);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;
  e.button.y = 30;
  push(e);
  e.button.button = SDL_BUTTON_RIGHT;  // not the game's
  push(e);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;  // a touch seen as a mouse: the finger events carry it
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -32768;
  push(e);
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 3;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);

  std::vector<WindowEvent> ev;
  window.pollEvents(ev);
  using T = WindowEvent::Type;
  ASSERT_EQ(ev.size(), 10u);
  const char* keys[] = {"left", "a", "space", "escape", "f11"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ev[std::size_t(i)].type, i < 4 ? T::KeyDown : T::KeyUp);
    EXPECT_EQ(ev[std::size_t(i)].name, keys[i]);
  }
  WindowSize size = window.size();
  EXPECT_EQ(ev[5].type, T::MouseDown);
  EXPECT_FLOAT_EQ(ev[5].x, 40.0f * float(size.width) / 400.0f);
  EXPECT_EQ(ev[6].type, T::FingerDown);
  EXPECT_EQ(ev[6].finger, 7);
  EXPECT_FLOAT_EQ(ev[6].x, 0.5f * float(size.width));
  EXPECT_FLOAT_EQ(ev[6].y, 0.25f * float(size.height));
  EXPECT_EQ(ev[7].type, T::GamepadAxis);
  EXPECT_EQ(ev[7].name, "leftx");
  EXPECT_FLOAT_EQ(ev[7].value, -1.0f);
  EXPECT_EQ(ev[7].gamepad, 3);
  EXPECT_EQ(ev[8].type, T::GamepadButton);
  EXPECT_EQ(ev[8].name, "start");
  EXPECT_TRUE(ev[8].down);
  EXPECT_EQ(ev[9].type, T::Quit);
}

}  // namespace
}  // namespace cr
