// The test program links the SDL/GL and OpenAL backends: windowed code under test takes them
// from here instead of loading the game program's modules.
#include "app/Backends.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace {

const bool linkedBackends = [] {
  cr::useLinkedBackends(cr_sdl_backend(), cr_openal_backend());
  return true;
}();

}  // namespace
