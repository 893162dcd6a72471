#pragma once
// The game in a desktop window (SDL2 + OpenGL): the interactive loop, screenshots and the render
// benchmark. The window's events become the engine's input events here, so game code only ever
// sees Input (touches with the origin bottom-left, keys, gamepad axes and buttons, focus).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Window.h"

namespace cr {

class Game;
class RenderDevice;
class RenderSystem;
struct SdlBackend;

// Window events to input events. The left mouse button is finger 0; touch fingers get the
// smallest free number from 1 up while they are down. Positions flip to the bottom-left origin.
class WindowInputTranslator {
 public:
  // screenHeight: drawable pixels of the window.
  void translate(const WindowEvent& e, int screenHeight, std::vector<InputEvent>& out);
  int fingersDown() const { return int(_fingers.size()); }

 private:
  int fingerFor(std::int64_t sdlFinger, bool create);
  std::map<std::int64_t, int> _fingers;
  bool _mouseDown = false;
};

struct WindowedOptions {
  int width = 1280, height = 720;  // window size (screenshots and the benchmark use exactly this)
  bool fullscreen = false;
  int frames = -1;         // stop after this many frames (-1: until quit)
  std::string screenshot;  // PNG written after the frames (hidden window, fixed frame time)
  bool benchmark = false;  // fixed camera path, frame times printed
  int benchmarkFrames = 300;
  // Runs the game's frames instead of the loop (the replay viewer): given the real seconds since
  // the last call and the keys pressed since (lower-case names); it calls Game::frame as it likes.
  std::function<void(float realDt, const std::vector<std::string>& keysPressed)> driver;
};

class WindowedRunner {
 public:
  WindowedRunner(Game& game, WindowedOptions options);
  ~WindowedRunner();
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // Opens the window and its GL device and hands the device to the render system. False (with
  // one clear line on stderr) when no window or GL 3.3 context can be had.
  bool open();
  // After game.start(): the interactive loop, a screenshot run or the benchmark, as the options
  // say. Returns the process exit code.
  int run();

 private:
  int interactive();
  int screenshot();
  int benchmark();
  bool pump();  // window events into the game; false when the window was closed
  void present();

  Game& _game;
  WindowedOptions _options;
  const SdlBackend* _backend = nullptr;  // loaded by open()
  std::unique_ptr<Window> _window;
  std::unique_ptr<RenderDevice> _device;
  RenderSystem* _render = nullptr;
  WindowInputTranslator _input;
  std::vector<WindowEvent> _events;
  std::vector<std::string> _keysPressed;  // this frame's key presses (for the driver)
};

}  // namespace cr
