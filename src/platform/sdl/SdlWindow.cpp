/*
 * Owns an SDL window with its OpenGL context and turns SDL's event queue into WindowEvents. open()
 * brings up the SDL subsystems, then the window, then the context; a failure on the way goes
 * through fail(), which keeps the reason and has close() undo whatever was reached. From then on
 * pollEvents() drains the queue through translate(), and swap() presents the frame. Positions are
 * reported in drawable pixels, the unit of size(), although SDL gives the mouse in window points.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace cr {
namespace {

// SDL returns null for an axis or button it has no name for; that becomes an empty string here.
std::string lowerName(const char* s) {
  std::string r = s ? s : "";
  // The cast matters because std::tolower is undefined for negative values, which a plain char
  // holding a UTF-8 byte can be.
  for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Sticks report -32768..32767 and triggers 0..32767; both map onto -1..1.
float axisValue(Sint16 v) { return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlWindow::SdlWindow(SdlWindowOptions options) : _options(options) {}

SdlWindow::~SdlWindow() { close(); }

// The caller has already copied SDL_GetError() into the text, so SDL calls made by close() cannot
// replace it. close() leaves _error alone, which keeps the reason readable through lastError().
bool SdlWindow::fail(const std::string& why) {
  _error = why;
  log::error(why);
  close();
  return false;
}

bool SdlWindow::open(const std::string& title, int width, int height, bool resizable) {
  // A second call keeps the existing window and ignores the new title and size.
  if (_window) return true;
  _error.clear();
  // Touch and mouse stay apart: a touch is not also reported as a mouse click and back.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A fullscreen window stays up when focus moves elsewhere, for example to a second monitor.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return fail(std::string("window: cannot start video (is a display available?): ") + SDL_GetError());
  // SDL counts subsystem references, so close() may quit them only after an init that succeeded.
  _sdlStarted = true;
  // Without a display SDL falls back to its offscreen driver: fine for hidden windows (tests,
  // benchmarks), but a visible game window there would run unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A driver named in the environment counts as a deliberate choice and lifts the ban on visible
  // windows below; an empty value counts as unset.
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  const bool virtualDisplay = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (virtualDisplay && !_options.hidden && !(forced && *forced))
    return fail("window: no display available (DISPLAY and WAYLAND_DISPLAY unset or unreachable)");

  // These attributes must be set before the window is created: SDL picks the window's pixel format
  // from them, and later the context version.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, _options.glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, _options.glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn into its own framebuffers; the window's needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // A zero or negative size is raised to one.
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                             std::max(1, height), flags);
  if (!_window) return fail(std::string("window: cannot create the window: ") + SDL_GetError());

  _context = SDL_GL_CreateContext(_window);
  if (!_context)
    return fail("window: cannot create an OpenGL " + std::to_string(_options.glMajor) + "." +
                std::to_string(_options.glMinor) + " core context: " + SDL_GetError());
  if (SDL_GL_MakeCurrent(_window, _context) != 0)
    return fail(std::string("window: cannot use the OpenGL context: ") + SDL_GetError());
  // Same packing as epoxy_gl_version(): 3.3 becomes 33, so a 4.6 context (46) passes and 3.2 (32)
  // fails. The query needs a current context, hence its place after SDL_GL_MakeCurrent.
  const int want = _options.glMajor * 10 + _options.glMinor;
  if (epoxy_gl_version() < want)
    return fail("window: OpenGL " + std::to_string(want / 10) + "." + std::to_string(want % 10) +
                " needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10));
  // The result is ignored on purpose of the flow: a driver without vsync does not stop the window
  // from opening.
  setVsync(true);
  log::info("window: OpenGL " + glDescription());
  // Controllers present at start arrive as "device added" events on the first poll.
  return true;
}

// Takes things down in reverse order of open(). Each handle is tested and then cleared, so this
// works on a half-opened window from fail(), and again from the destructor after an explicit
// close.
void SdlWindow::close() {
  for (auto& [id, pad] : _gamepads) SDL_GameControllerClose(pad);
  _gamepads.clear();
  if (_context) SDL_GL_DeleteContext(_context);
  _context = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  _sdlStarted = false;
  _fullscreen = false;
}

std::string SdlWindow::glDescription() const {
  if (!_context) return "";
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

void SdlWindow::toggleFullscreenDesktop() {
  if (!_window) return;
  bool want = !_fullscreen;
  if (SDL_SetWindowFullscreen(_window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Changed only once SDL has accepted the switch, so after a failure isFullscreen() still tells
  // the old state.
  _fullscreen = want;
}

WindowSize SdlWindow::size() const {
  if (!_window) return {};
  WindowSize s;
  SDL_GL_GetDrawableSize(_window, &s.width, &s.height);
  return s;
}

// Window points to drawable pixels (they differ on high-DPI screens).
float SdlWindow::scaleX() const {
  // With a window 800 points wide and 1600 pixels to draw on, the factor is 2 and a mouse at 100
  // is reported at 200. A width of 0 gives 1 instead of a division by zero.
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return w > 0 ? float(size().width) / float(w) : 1.0f;
}
float SdlWindow::scaleY() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return h > 0 ? float(size().height) / float(h) : 1.0f;
}

void SdlWindow::swap() {
  if (_window) SDL_GL_SwapWindow(_window);
}

bool SdlWindow::setVsync(bool on) {
  if (!_context) return false;
  // The interval belongs to the current OpenGL context. Switching vsync off has no second attempt:
  // a refusal returns false.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  // Some drivers refuse plain vsync but take the adaptive form.
  return on && SDL_GL_SetSwapInterval(-1) == 0;
}

void SdlWindow::addGamepad(int deviceIndex, std::vector<WindowEvent>* out) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log::warning(std::string("window: cannot open gamepad: ") + SDL_GetError());
    return;
  }
  // The device index is only a position in SDL's current list and shifts as pads come and go. The
  // instance id stays with the connection, so the map and the events use that.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (_gamepads.count(id)) {  // already open: SDL hands out one more reference
    SDL_GameControllerClose(pad);
    return;
  }
  _gamepads[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  log::info(std::string("window: gamepad connected: ") + (name ? name : "unnamed"));
  // With a null `out` the pad is opened without an event being reported.
  if (out) {
    WindowEvent e;
    e.type = WindowEvent::Type::GamepadAdded;
    e.gamepad = id;
    out->push_back(e);
  }
}

void SdlWindow::removeGamepad(int instanceId, std::vector<WindowEvent>& out) {
  auto it = _gamepads.find(instanceId);
  // A device that was never opened here has no entry, and its removal is not reported.
  if (it == _gamepads.end()) return;
  SDL_GameControllerClose(it->second);
  _gamepads.erase(it);
  WindowEvent e;
  e.type = WindowEvent::Type::GamepadRemoved;
  e.gamepad = instanceId;
  out.push_back(e);
}

void SdlWindow::pollEvents(std::vector<WindowEvent>& out) {
  if (!_sdlStarted) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e, out);
}

// Each case either fills `w` and breaks to the single push at the end, or returns because there is
// nothing to report. The two gamepad device cases return too, as their helpers push their own
// events.
void SdlWindow::translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
  using T = WindowEvent::Type;
  WindowEvent w;
  switch (e.type) {
    case SDL_QUIT: w.type = T::Quit; break;
    case SDL_WINDOWEVENT:
      // SDL sends this for size changes made by the program as well as by the user. The size is
      // read again through size() because the event carries window points, not pixels.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        WindowSize s = size();
        w.type = T::Resized;
        w.width = s.width;
        w.height = s.height;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        w.type = T::FocusGained;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        w.type = T::FocusLost;
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        // SDL also sends SDL_QUIT when the last window closes, so one click on the close button
        // can give two Quit events.
        w.type = T::Quit;
      } else {
        return;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      w.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
      // A click moves the stored position too, so the next motion's delta counts from the click.
      w.x = _mouseX = float(e.button.x) * scaleX();
      w.y = _mouseY = float(e.button.y) * scaleY();
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      w.type = T::MouseMove;
      w.x = float(e.motion.x) * scaleX();
      w.y = float(e.motion.y) * scaleY();
      // Deltas come from the stored pixel position, so they are already scaled: from 100 to 130
      // gives 30. The old position must be read before it is overwritten below.
      w.dx = w.x - _mouseX;
      w.dy = w.y - _mouseY;
      _mouseX = w.x;
      _mouseY = w.y;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions come as 0..1 of the window.
      WindowSize s = size();
      w.type = e.type == SDL_FINGERDOWN ? T::FingerDown : e.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
      w.finger = std::int64_t(e.tfinger.fingerId);
      // A touch at 0.25 on a drawable 1280 pixels wide lands at 320.
      w.x = e.tfinger.x * float(s.width);
      w.y = e.tfinger.y * float(s.height);
      w.dx = e.tfinger.dx * float(s.width);
      w.dy = e.tfinger.dy * float(s.height);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      w.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      // The name follows the keyboard layout first; the physical key's name is the fallback, and a
      // key with neither is dropped.
      w.name = lowerName(SDL_GetKeyName(e.key.keysym.sym));
      if (w.name.empty()) w.name = lowerName(SDL_GetScancodeName(e.key.keysym.scancode));
      if (w.name.empty()) return;
      w.repeat = e.key.repeat != 0;
      w.down = e.type == SDL_KEYDOWN;
      break;
    }
    case SDL_TEXTINPUT:  // on by default on desktops; text typed, the layout already applied
      w.type = T::TextInput;
      w.name = e.text.text;
      break;
    // `which` means different things here: a device index when added, an instance id when removed.
    case SDL_CONTROLLERDEVICEADDED: addGamepad(e.cdevice.which, &out); return;
    case SDL_CONTROLLERDEVICEREMOVED: removeGamepad(e.cdevice.which, out); return;
    case SDL_CONTROLLERAXISMOTION:
      w.type = T::GamepadAxis;
      w.gamepad = e.caxis.which;
      w.name = lowerName(SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)));
      // The lowest stick value, -32768, divides to just below -1 and is clamped; triggers give
      // 0..1.
      w.value = axisValue(e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      w.type = T::GamepadButton;
      w.gamepad = e.cbutton.which;
      w.name = lowerName(SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button)));
      w.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    default: return;
  }
  out.push_back(std::move(w));
}

}  // namespace cr
