/*
 * Hands out one constant table, stamped with its ABI number and size, through which a caller can
 * create OpenAL audio devices.
 */
#include "platform/openal/OpenAlBackend.h"

#include "platform/openal/OpenAlAudioDevice.h"

namespace cr {
namespace {

std::unique_ptr<AudioDevice> createAudioDevice() { return std::make_unique<OpenAlAudioDevice>(); }

}  // namespace
}  // namespace cr

extern "C" const cr::OpenAlBackend* cr_openal_backend() {
  static const cr::OpenAlBackend table{cr::kOpenAlBackendAbi, sizeof(cr::OpenAlBackend), &cr::createAudioDevice};
  return &table;
}
