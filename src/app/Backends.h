#pragma once
// The one place the program picks the backends the engine runs on. The engine modules only
// declare what they need (a physics system, an audio device, a render device); which
// implementation serves is decided here:
//   physics   Bullet, windowed and headless alike
//   sound     OpenAL in a window (silent by itself without a sound card); silence headless,
//             which never opens a sound device
//   drawing   a counting stand-in that draws nothing; a window hands the render system its GL
//             device when it opens (WindowedRunner), so a headless run never touches SDL or GL
#include <memory>

namespace cr {

class AudioDevice;
class RenderDevice;
class WorldSystem;

std::unique_ptr<WorldSystem> createPhysicsBackend();
std::unique_ptr<AudioDevice> openAudioDevice(bool headless);
std::unique_ptr<RenderDevice> createHeadlessRenderDevice();

}  // namespace cr
