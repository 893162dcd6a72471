#pragma once
// Desktop window: SDL2 window, OpenGL 3.3 core context (functions through libepoxy), mouse,
// touch, keyboard and SDL game controllers turned into WindowEvents.
#include <map>
#include <string>

#include "platform/render/Window.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace cr {

struct SdlWindowOptions {
  bool hidden = false;  // offscreen use (tests, benchmarks): the context without a visible window
  int glMajor = 3, glMinor = 3;
};

class SdlWindow final : public Window {
 public:
  explicit SdlWindow(SdlWindowOptions options = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool open(const std::string& title, int width, int height, bool resizable) override;
  void close() override;
  bool isOpen() const override { return _window != nullptr; }
  const std::string& lastError() const override { return _error; }

  void toggleFullscreenDesktop() override;
  bool isFullscreen() const override { return _fullscreen; }
  WindowSize size() const override;

  void pollEvents(std::vector<WindowEvent>& out) override;
  void swap() override;
  bool setVsync(bool on) override;

  // "3.3 (Mesa ... llvmpipe ...)": version and renderer of the context, for the log.
  std::string glDescription() const;

 private:
  bool fail(const std::string& why);
  void translate(const SDL_Event& e, std::vector<WindowEvent>& out);
  void addGamepad(int deviceIndex, std::vector<WindowEvent>* out);
  void removeGamepad(int instanceId, std::vector<WindowEvent>& out);
  float scaleX() const;
  float scaleY() const;

  SdlWindowOptions _options;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _sdlStarted = false;
  bool _fullscreen = false;
  std::string _error;
  std::map<int, _SDL_GameController*> _gamepads;  // by joystick instance id
  float _mouseX = 0, _mouseY = 0;
};

}  // namespace cr
