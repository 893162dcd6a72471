/*
 * Runs the game in an SDL window: interactively, for one screenshot, or as a rendering benchmark.
 * open() has to succeed before run(), since it sets up the window, the render device and the
 * render system that all three modes use. Window events go through pump(), which turns them into
 * game input with the translator and keeps the world's screen size current; then a game frame runs
 * and present() swaps the buffers. The benchmark does this only while settling and afterwards
 * renders the world without advancing it.
 */
#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/Backends.h"
#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/png/PngWriter.h"
#include "platform/render/Render.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/Device.h"

namespace cr {

using SteadyClock = std::chrono::steady_clock;

// ---- Input -------------------------------------------------------------------------------------

int WindowInputTranslator::fingerFor(std::int64_t sdlFinger, bool create) {
  if (auto it = _fingers.find(sdlFinger); it != _fingers.end()) return it->second;
  if (!create) return -1;
  int n = 1;
  auto taken = [this](int k) {
    for (auto& [id, f] : _fingers)
      if (f == k) return true;
    return false;
  };
  while (taken(n)) ++n;
  _fingers[sdlFinger] = n;
  return n;
}

void WindowInputTranslator::translate(const WindowEvent& e, int screenHeight, std::vector<InputEvent>& out) {
  using T = WindowEvent::Type;
  using K = InputEvent::Kind;
  // Window y runs down from the top, the game's runs up from the bottom: at height 720, y = 100
  // becomes 620.
  const Vec2 p{e.x, float(screenHeight) - e.y};
  switch (e.type) {
    case T::MouseDown:
      _mouseDown = true;
      out.push_back({K::TouchDown, 0, p, "", 0});
      break;
    case T::MouseMove:
      // Moving the mouse without the button held is no touch, so it sends nothing.
      if (_mouseDown) out.push_back({K::TouchMove, 0, p, "", 0});
      break;
    case T::MouseUp:
      // A release whose press was already ended by a loss of focus must not send a second TouchUp.
      if (!_mouseDown) break;
      _mouseDown = false;
      out.push_back({K::TouchUp, 0, p, "", 0});
      break;
    case T::FingerDown: out.push_back({K::TouchDown, fingerFor(e.finger, true), p, "", 0}); break;
    case T::FingerMove:
      if (int f = fingerFor(e.finger, false); f > 0) out.push_back({K::TouchMove, f, p, "", 0});
      break;
    case T::FingerUp:
      if (int f = fingerFor(e.finger, false); f > 0) {
        out.push_back({K::TouchUp, f, p, "", 0});
        _fingers.erase(e.finger);
      }
      break;
    case T::KeyDown:
      // Key repeats are dropped here, so a held key gives the game a single KeyDown.
      if (!e.repeat) out.push_back({K::KeyDown, 0, {}, e.name, 1});
      // Held, Backspace goes on erasing as in any text field.
      if (e.name == "backspace") out.push_back({K::Text, 0, {}, "\b", 0});
      break;
    case T::TextInput: out.push_back({K::Text, 0, {}, e.name, 0}); break;
    case T::KeyUp: out.push_back({K::KeyUp, 0, {}, e.name, 0}); break;
    case T::GamepadAxis: out.push_back({K::GamepadAxis, 0, {}, e.name, e.value}); break;
    case T::GamepadButton: out.push_back({K::GamepadButton, 0, {}, e.name, e.down ? 1.f : 0.f}); break;
    case T::GamepadRemoved:
      // A pulled-out pad leaves no stick or trigger held.
      for (const char* axis : {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"})
        out.push_back({K::GamepadAxis, 0, {}, axis, 0});
      break;
    case T::FocusGained: out.push_back({K::Focus, 0, {}, "", 1}); break;
    case T::FocusLost:
      // Whatever was held is let go: the window will not see its release.
      if (_mouseDown) out.push_back({K::TouchUp, 0, p, "", 0});
      _mouseDown = false;
      for (auto& [id, f] : _fingers) out.push_back({K::TouchUp, f, p, "", 0});
      _fingers.clear();
      out.push_back({K::Focus, 0, {}, "", 0});
      break;
    default: break;
  }
}

// ---- Runner ------------------------------------------------------------------------------------

WindowedRunner::WindowedRunner(Game& game, WindowedOptions options) : _game(game), _options(std::move(options)) {}

// _render belongs to the game's world, so the game must outlive this runner.
WindowedRunner::~WindowedRunner() {
  // The render system drops its handles before the GL device and its context go.
  if (_render) _render->setDevice(nullptr);
  _device.reset();
  _window.reset();
}

bool WindowedRunner::open() {
  // Screenshots and benchmarks use an offscreen window, for which the fullscreen option is ignored
  // below.
  const bool offscreen = !_options.screenshot.empty() || _options.benchmark;
  std::string error;
  _backend = sdlBackend(error);
  if (!_backend) {
    std::fprintf(stderr,
                 "carpet-rally: the window backend is missing: %s\n"
                 "carpet-rally: use --headless to run without a display\n",
                 error.c_str());
    return false;
  }
  _window = _backend->createWindow(offscreen);
  if (!_window->open("Carpet Rally", _options.width, _options.height, !offscreen)) {
    std::fprintf(stderr,
                 "carpet-rally: cannot open a window with OpenGL 3.3: %s\n"
                 "carpet-rally: use --headless to run without a display\n",
                 _window->lastError().c_str());
    return false;
  }
  _device = _backend->createRenderDevice();
  if (!_device) {
    std::fprintf(stderr, "carpet-rally: the OpenGL driver cannot build the game's shaders (see the log)\n");
    return false;
  }
  _render = _game.world().system<RenderSystem>();
  if (!_render) {
    std::fprintf(stderr, "carpet-rally: the game has no render system\n");
    return false;
  }
  // The render system gets a plain pointer; the runner keeps ownership and takes it back in the
  // destructor.
  _render->setDevice(_device.get());
  if (_options.fullscreen && !offscreen) _window->toggleFullscreenDesktop();
  WindowSize s = _window->size();
  // Clamped so that the game never starts with a zero width or height.
  _game.world().screen() = {std::max(1, s.width), std::max(1, s.height)};
  return true;
}

// The benchmark wins when a screenshot is requested too.
int WindowedRunner::run() {
  if (_options.benchmark) return benchmark();
  if (!_options.screenshot.empty()) return screenshot();
  return interactive();
}

// Returns false once the window was asked to quit, though the rest of the batch is still handled.
// _keysPressed holds only the keys newly pressed in this call.
bool WindowedRunner::pump() {
  _events.clear();
  _window->pollEvents(_events);
  World& world = _game.world();
  std::vector<InputEvent> input;
  bool open = true;
  _keysPressed.clear();
  for (const WindowEvent& e : _events) {
    if (e.type == WindowEvent::Type::Quit) open = false;
    if (e.type == WindowEvent::Type::KeyDown && !e.repeat) _keysPressed.push_back(e.name);
    // Updated before translate, so later events of the same batch are flipped with the new height.
    // Empty sizes are ignored and the last usable one stays.
    if (e.type == WindowEvent::Type::Resized && e.width > 0 && e.height > 0) world.screen() = {e.width, e.height};
    // F11 switches fullscreen here and still reaches the game as a key. The size is read back at
    // once instead of waiting for a resize event.
    if (e.type == WindowEvent::Type::KeyDown && !e.repeat && e.name == "f11") {
      _window->toggleFullscreenDesktop();
      WindowSize s = _window->size();
      if (s.width > 0 && s.height > 0) world.screen() = {s.width, s.height};
    }
    _input.translate(e, world.screen().height, input);
  }
  for (InputEvent& e : input) world.input().push(std::move(e));
  return open;
}

void WindowedRunner::present() { _window->swap(); }

int WindowedRunner::interactive() {
  Device* device = _game.world().services().device;
  QualitySettings& quality = _render->quality();
  int vsyncFor = 0;  // the target frame rate the swap interval was last set for
  bool vsyncSet = false;
  auto last = SteadyClock::now();
  double carry = 0;  // real seconds not yet handed to the game
  // A negative frame count runs until the player quits.
  for (int i = 0; _options.frames < 0 || i < _options.frames; ++i) {
    const auto frameStart = SteadyClock::now();
    if (!pump()) break;
    // Tested before the frame and again after it, so a quit requested during the frame ends the
    // loop without another one or a pacing sleep.
    if (device && device->quitRequested()) break;
    // A limited frame rate is paced here; unlimited follows the display's refresh.
    const int target = quality.targetFrameRate();
    // The swap interval is set on the first pass and then only when the target changes, which the
    // game may do while running.
    if (!vsyncSet || target != vsyncFor) {
      _window->setVsync(target <= 0);
      vsyncFor = target;
      vsyncSet = true;
    }
    // The game gets frame times in whole milliseconds, the rest carried to the next frame: a
    // replay keeps them in a few bytes a minute and runs them again exactly.
    carry += std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, 0.25);
    last = frameStart;
    const double ms = std::floor(carry * 1000.0);
    carry -= ms / 1000.0;
    // A driver takes the place of the direct frame call and also receives the new key presses.
    if (_options.driver) _options.driver(float(ms / 1000.0), _keysPressed);
    else _game.frame(float(ms / 1000.0));
    present();
    if (device && device->quitRequested()) break;
    // The deadline counts from the start of the frame, so the work done is included: at a target
    // of 50 a frame lasts 20 ms, and after 12 ms of work it sleeps 8. A frame already over its
    // time does not sleep.
    if (target > 0)
      std::this_thread::sleep_until(
          frameStart + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / target)));
  }
  _game.shutdown();
  return 0;
}

int WindowedRunner::screenshot() {
  // No frame count means one frame; an explicit 0 stays 0.
  const int frames = std::max(0, _options.frames < 0 ? 1 : _options.frames);
  for (int i = 0; i < frames; ++i) {
    // The result is ignored: a quit event does not cut the run short.
    pump();
    _game.frame(_game.options().fixedFrameTime);
    present();
  }
  // When no frame was rendered, as with a count of 0, the world is drawn once so that there is a
  // picture to read.
  if (_render->framesRendered() == 0) _render->render(_game.world());
  // The pixels are read while the game is still up, before shutdown.
  RImage img = _render->device().readPixels();
  _game.shutdown();
  if (!writePng(_options.screenshot, img)) {
    std::fprintf(stderr, "carpet-rally: cannot write the screenshot %s\n", _options.screenshot.c_str());
    return 1;
  }
  std::printf("screenshot: %s (%dx%d, %d frames)\n", _options.screenshot.c_str(), img.width, img.height, frames);
  return 0;
}

namespace {

// Takes the nearest rank of a sorted copy, leaving the caller's samples in order. For ten values
// and q = 0.1 the index is int(0.1 * 9 + 0.5) = 1; q = 1 gives the maximum, and an empty list
// gives 0.
double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

}  // namespace

// A fixed path: the simulation is frozen after a short settling run, and the main camera circles
// the player (or the origin) once, looking at it, one rendered frame per step.
int WindowedRunner::benchmark() {
  World& world = _game.world();
  for (int i = 0; i < 30; ++i) {
    pump();
    _game.frame(_game.options().fixedFrameTime);
    present();
  }
  GameObject* camObj = world.find(names::MainCamera);
  // Without a usable main camera any camera in the scene will do.
  if (!camObj || !camObj->getComponent<Camera>()) {
    Camera* any = world.findObjectOfType<Camera>();
    camObj = any ? &any->gameObject() : nullptr;
  }
  if (!camObj) {
    std::fprintf(stderr, "carpet-rally: benchmark: the scene has no camera\n");
    return 1;
  }
  Vec3 target;
  if (GameObject* player = world.findWithTag(names::PlayerTag)) target = player->transform().position();
  // The rig would move the camera back each frame; the frozen world never runs it.
  const int n = std::max(1, _options.benchmarkFrames);
  std::vector<double> ms;
  std::vector<double> calls, shadowCalls, uiCalls, triangles;
  for (int i = 0; i < n; ++i) {
    // Step n would repeat step 0, so the circle stops one short. With n = 4, step 0 puts the eye
    // at (0, 3.5, -7) from the target and step 1 at (7, 3.5, 0); the height swings between 2.5 and
    // 4.5.
    float a = 2 * kPi * float(i) / float(n);
    Vec3 eye = target + Vec3{std::sin(a) * 7.f, 3.5f + std::sin(a * 2) * 1.0f, -std::cos(a) * 7.f};
    camObj->transform().setPosition(eye);
    // Aims 0.4 above the target's position rather than at the position itself.
    camObj->transform().setRotation(Quat::lookRotation((target + Vec3{0, 0.4f, 0}) - eye));
    auto t0 = SteadyClock::now();
    _render->render(world);
    present();
    _backend->finish(*_device);
    // The time covers rendering, the swap and the backend's finish; the counters are read after
    // the clock has stopped.
    ms.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count());
    RenderStats s = _render->device().stats();
    calls.push_back(s.drawCalls);
    shadowCalls.push_back(s.shadowDrawCalls);
    uiCalls.push_back(s.uiDrawCalls);
    triangles.push_back(s.triangles);
  }
  const QualitySettings& q = _render->quality();
  const WindowSize size = _window->size();
  std::printf("benchmark: scene %s at %dx%d, quality %s, %d frames on %s\n", world.activeSceneName().c_str(),
              size.width, size.height, q.qualityNames()[std::size_t(q.qualityLevel())].c_str(), n,
              _backend->glDescription(*_window).c_str());
  std::printf("benchmark: frame time median %.2f ms (p10 %.2f, p90 %.2f, max %.2f)\n", percentile(ms, 0.5),
              percentile(ms, 0.1), percentile(ms, 0.9), percentile(ms, 1.0));
  std::printf("benchmark: draw calls per frame median %.0f (max %.0f; shadow %.0f, UI %.0f), triangles %.0f\n",
              percentile(calls, 0.5), percentile(calls, 1.0), percentile(shadowCalls, 0.5), percentile(uiCalls, 0.5),
              percentile(triangles, 0.5));
  _game.shutdown();
  return 0;
}

}  // namespace cr
