/*
 * Picks the implementation behind each engine interface and, for windows and sound, finds and
 * loads the shared library that holds it. A lookup first asks whether the program registered its
 * own tables through useLinkedBackends; otherwise it walks the candidate paths, loads the module
 * and checks its table. The outcome of each load, good or bad, stays in a function-local static
 * for the rest of the process. Registration therefore belongs before the first lookup: a caller
 * that asked earlier already holds the module's table.
 */
#include "app/Backends.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/ContentLocation.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Log.h"
#include "platform/headless/NullRenderDevice.h"
#include "platform/headless/SilentAudioDevice.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/sdl/SdlBackend.h"

#ifndef CR_BUILD_DIR
#define CR_BUILD_DIR ""
#endif
#ifndef CR_INSTALL_LIBDIR
#define CR_INSTALL_LIBDIR "lib"
#endif
#ifndef CR_INSTALL_FULL_LIBDIR
#define CR_INSTALL_FULL_LIBDIR ""
#endif

namespace cr {
namespace {

namespace fs = std::filesystem;

// `set` is kept apart from the pointers so that a program can register a null table: the lookup
// then reports that backend as absent instead of going on to load a module.
struct Linked {
  const SdlBackend* sdl = nullptr;
  const OpenAlBackend* openal = nullptr;
  bool set = false;
};
Linked& linked() {
  static Linked l;
  return l;
}

// Opens the first module found and returns its entry point's table, checked against this
// build's; null with the reason otherwise. The module stays loaded for the process's life: the
// objects it makes keep their code there.
template <typename Table>
const Table* loadModule(const std::string& file, const char* entry, int abi, std::string& error) {
  std::string tried;
  for (const std::string& path : backendModuleCandidates(file)) {
    std::error_code ec;
    // Only an absent file moves the search on. A file that exists but does not load or match ends
    // it with that error, so a stale module is reported rather than passed over for a later path.
    if (!fs::is_regular_file(path, ec)) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    // RTLD_NOW resolves the undefined symbols here, so a missing one shows up as a load error with
    // a reason, not in the middle of a run.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      error = "cannot load " + path + ": " + (why ? why : "?");
      return nullptr;
    }
    using Entry = const Table* (*)();
    auto get = reinterpret_cast<Entry>(dlsym(lib, entry));
    const Table* table = get ? get() : nullptr;
    if (!table || table->abi != abi || table->size != sizeof(Table)) {
      error = path + " belongs to another build of the game";
      return nullptr;
    }
    return table;
  }
  error = "no " + file + " (looked at " + tried + ")";
  return nullptr;
}

template <typename Table>
struct Loaded {
  std::once_flag once;
  const Table* table = nullptr;
  std::string error;
};

}  // namespace

std::vector<std::string> backendModuleCandidates(const std::string& file) {
  std::vector<std::string> out;
  const std::string exe = executablePath();
  const std::string buildDir = CR_BUILD_DIR;
  if (runFromBuildFolder(exe, buildDir)) out.push_back((fs::path(buildDir) / "backends" / file).string());
  if (!exe.empty()) {
    // For /opt/game/bin/carpet-rally the prefix is /opt/game, and with the libdir `lib` the folder
    // searched is /opt/game/lib/carpet-rally.
    const fs::path prefix = fs::path(exe).parent_path().parent_path();
    out.push_back((prefix / CR_INSTALL_LIBDIR / "carpet-rally" / file).string());
  }
  const std::string libDir = CR_INSTALL_FULL_LIBDIR;
  if (!libDir.empty()) out.push_back((fs::path(libDir) / "carpet-rally" / file).string());
  return out;
}

void useLinkedBackends(const SdlBackend* sdl, const OpenAlBackend* openal) { linked() = Linked{sdl, openal, true}; }

const SdlBackend* sdlBackend(std::string& error) {
  if (linked().set) {
    if (!linked().sdl) error = "this program has no window backend";
    return linked().sdl;
  }
  static Loaded<SdlBackend> m;
  // A failed load is not retried: the lambda still returns normally, so call_once counts it as
  // done and later calls hand out the stored reason.
  std::call_once(m.once,
                 [] { m.table = loadModule<SdlBackend>("cr-sdl.so", "cr_sdl_backend", kSdlBackendAbi, m.error); });
  if (!m.table) error = m.error;
  return m.table;
}

std::unique_ptr<WorldSystem> createPhysicsBackend() { return createPhysicsSystem(); }

std::unique_ptr<AudioDevice> openAudioDevice(bool headless) {
  if (headless) return std::make_unique<SilentAudioDevice>();
  const OpenAlBackend* openal = nullptr;
  std::string error;
  if (linked().set) {
    openal = linked().openal;
    if (!openal) error = "this program has no sound backend";
  } else {
    static Loaded<OpenAlBackend> m;
    std::call_once(m.once, [] {
      m.table = loadModule<OpenAlBackend>("cr-openal.so", "cr_openal_backend", kOpenAlBackendAbi, m.error);
    });
    openal = m.table;
    error = m.error;
  }
  if (!openal) {
    log::warning("no sound: " + error);
    return std::make_unique<SilentAudioDevice>();
  }
  return openal->createAudioDevice();
}

std::unique_ptr<RenderDevice> createHeadlessRenderDevice() { return std::make_unique<NullRenderDevice>(); }

}  // namespace cr
