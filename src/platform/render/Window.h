#pragma once
// The game's window and its raw input, as plain events. The desktop backend is SDL2 with an
// OpenGL context (sdl/SdlWindow.h); game code sees only this header.
#include <cstdint>
#include <string>
#include <vector>

namespace cr {

struct WindowEvent {
  enum class Type {
    Quit,     // the window was closed or the app asked to quit
    Resized,  // width, height: new drawable size in pixels
    FocusGained,
    FocusLost,
    MouseDown,       // left button only; x, y
    MouseUp,         // left button only; x, y
    MouseMove,       // x, y, dx, dy; sent with or without a button held
    FingerDown,      // finger, x, y
    FingerMove,      // finger, x, y, dx, dy
    FingerUp,        // finger, x, y
    KeyDown,         // name, repeat
    KeyUp,           // name
    GamepadAxis,     // gamepad, name, value
    GamepadButton,   // gamepad, name, down
    GamepadAdded,    // gamepad
    GamepadRemoved,  // gamepad
    TextInput,       // name: the UTF-8 text typed (layout applied)
  };
  Type type = Type::Quit;
  float x = 0, y = 0;    // pixels of the drawable, origin top-left, y down
  float dx = 0, dy = 0;  // movement since the previous event of this pointer, pixels
  int width = 0, height = 0;
  std::int64_t finger = 0;  // touch id, stable from down to up
  // Keys: lower-case names such as "left", "a", "space", "escape", "f11", "return", "left shift".
  // Gamepad axes: "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
  // Gamepad buttons: "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder",
  // "dpup", "dpdown", "dpleft", "dpright", "leftstick", "rightstick", "guide".
  std::string name;
  float value = 0;  // axis position: sticks -1..1 (y down is positive), triggers 0..1
  bool down = false;
  bool repeat = false;  // a key held down repeating
  int gamepad = -1;     // id of the gamepad, stable while it stays connected
};

struct WindowSize {
  int width = 0, height = 0;  // drawable pixels (may exceed window points on high-DPI screens)
};

class Window {
 public:
  virtual ~Window() = default;

  // Opens the window with its GL context. False when no display or no suitable GL context is
  // available; lastError() then says why, in one line, and the caller is expected to exit 1.
  virtual bool open(const std::string& title, int width, int height, bool resizable) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual const std::string& lastError() const = 0;

  // Between a desktop-sized borderless fullscreen window and the windowed size before it.
  virtual void toggleFullscreenDesktop() = 0;
  virtual bool isFullscreen() const = 0;
  virtual WindowSize size() const = 0;

  // Appends the events since the last call. Gamepads are opened when connected and closed when
  // removed as part of this.
  virtual void pollEvents(std::vector<WindowEvent>& out) = 0;
  // Shows the frame drawn since the last swap.
  virtual void swap() = 0;
  // Waits for the display refresh on swap; false when the driver refuses.
  virtual bool setVsync(bool on) = 0;
};

}  // namespace cr
