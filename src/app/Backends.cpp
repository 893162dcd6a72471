/*
 * Builds the concrete backends behind the engine's interfaces. Each call makes a new object that
 * the caller owns and sees only as its interface type.
 */
#include "app/Backends.h"

#include "platform/bullet/BulletPhysics.h"
#include "platform/headless/NullRenderDevice.h"
#include "platform/headless/SilentAudioDevice.h"
#include "platform/openal/OpenAlAudioDevice.h"

namespace cr {

std::unique_ptr<WorldSystem> createPhysicsBackend() { return createPhysicsSystem(); }

std::unique_ptr<AudioDevice> openAudioDevice(bool headless) {
  // Returning here keeps a headless run from ever constructing the OpenAL device.
  if (headless) return std::make_unique<SilentAudioDevice>();
  return std::make_unique<OpenAlAudioDevice>();
}

std::unique_ptr<RenderDevice> createHeadlessRenderDevice() { return std::make_unique<NullRenderDevice>(); }

}  // namespace cr
