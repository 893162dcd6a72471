#pragma once
// What the SDL/GL backend offers the program, as one table of entry points. The game program does
// not link this backend: a run that opens a window (or draws offscreen) loads it at run time from
// the module cr-sdl.so, so a headless run never maps SDL, libepoxy, FreeType and the fifty
// libraries behind them. Tests and benchmarks link the backend and take the table directly.
#include <memory>
#include <string>

namespace cr {

class Window;
class RenderDevice;

struct SdlBackend {
  // Build identity: a module is used only with the program of its own build (kSdlBackendAbi
  // and the table's size both match).
  int abi = 0;
  unsigned size = 0;
  // hidden: offscreen (screenshots, benchmarks): the GL context without a visible window.
  std::unique_ptr<Window> (*createWindow)(bool hidden) = nullptr;
  // Needs the current context of an open window from createWindow. Null when the driver cannot
  // build the shaders (logged).
  std::unique_ptr<RenderDevice> (*createRenderDevice)() = nullptr;
  // "3.3 (Mesa ... llvmpipe ...)": the context of a window from createWindow, for the log.
  std::string (*glDescription)(const Window& window) = nullptr;
  // Waits until the GPU has drawn everything submitted to a device from createRenderDevice.
  void (*finish)(RenderDevice& device) = nullptr;
};

inline constexpr int kSdlBackendAbi = 1;

}  // namespace cr

// The module's one exported entry point (also in the static library).
extern "C" const cr::SdlBackend* cr_sdl_backend();
