/*
 * Wraps SdlWindow and GlRenderDevice in free functions and hands them out through one constant
 * table, so callers work with the abstract Window and RenderDevice alone.
 */
#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/GlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"

namespace cr {
namespace {

std::unique_ptr<Window> createWindow(bool hidden) { return std::make_unique<SdlWindow>(SdlWindowOptions{hidden}); }

std::unique_ptr<RenderDevice> createRenderDevice() {
  auto device = std::make_unique<GlRenderDevice>();
  if (!device->ok()) return nullptr;
  return device;
}

// The cast is unchecked, here and in finish: pass only objects that this table's own functions
// created.
std::string glDescription(const Window& window) { return static_cast<const SdlWindow&>(window).glDescription(); }

void finish(RenderDevice& device) { static_cast<GlRenderDevice&>(device).finish(); }

}  // namespace
}  // namespace cr

extern "C" const cr::SdlBackend* cr_sdl_backend() {
  static const cr::SdlBackend table{cr::kSdlBackendAbi,      sizeof(cr::SdlBackend), &cr::createWindow,
                                    &cr::createRenderDevice, &cr::glDescription,     &cr::finish};
  return &table;
}
