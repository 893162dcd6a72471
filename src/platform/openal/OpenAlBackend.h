#pragma once
// What the OpenAL backend offers the program, as one table of entry points. The game program
// does not link this backend: a window run loads it at run time from the module cr-openal.so, so
// a headless run (always silent) never maps OpenAL Soft and the sound-server libraries behind it.
// Tests link the backend and take the table directly.
#include <memory>

namespace cr {

class AudioDevice;

struct OpenAlBackend {
  // Build identity: a module is used only with the program of its own build.
  int abi = 0;
  unsigned size = 0;
  // The system's default output; silent (available() false, one line logged) without one.
  std::unique_ptr<AudioDevice> (*createAudioDevice)() = nullptr;
};

inline constexpr int kOpenAlBackendAbi = 1;

}  // namespace cr

// The module's one exported entry point (also in the static library).
extern "C" const cr::OpenAlBackend* cr_openal_backend();
