#pragma once
// The one place the program picks the backends the engine runs on. The engine modules only
// declare what they need (a physics system, an audio device, a render device); which
// implementation serves is decided here:
//   physics   Bullet, windowed and headless alike
//   sound     OpenAL in a window (silent by itself without a sound card); silence headless,
//             which never opens a sound device
//   drawing   a counting stand-in that draws nothing; a window hands the render system its GL
//             device when it opens (WindowedRunner), so a headless run never touches SDL or GL
// The SDL/GL and OpenAL backends are not linked into the program: the first run that needs one
// loads its module (cr-sdl.so, cr-openal.so) from the build folder's backends/ for a program run
// from its build folder, else from <prefix>/<libdir>/carpet-rally/ beside the installed program,
// else from the libdir the build was configured for. A headless run maps none of their libraries.
#include <memory>
#include <string>
#include <vector>

namespace cr {

class AudioDevice;
class RenderDevice;
class WorldSystem;
struct OpenAlBackend;
struct SdlBackend;

std::unique_ptr<WorldSystem> createPhysicsBackend();
// A window whose sound backend cannot be loaded logs it once and stays silent.
std::unique_ptr<AudioDevice> openAudioDevice(bool headless);
std::unique_ptr<RenderDevice> createHeadlessRenderDevice();

// The window and GL backend, loaded on first use; null when it cannot be loaded, with the reason
// (one line) in `error`.
const SdlBackend* sdlBackend(std::string& error);
// Programs that link the SDL/GL and OpenAL backends themselves (tests, benchmarks) hand their
// tables here before the first use; the game program leaves them to its modules.
void useLinkedBackends(const SdlBackend* sdl, const OpenAlBackend* openal);
// The paths a backend module `file` is looked for at, in order.
std::vector<std::string> backendModuleCandidates(const std::string& file);

}  // namespace cr
