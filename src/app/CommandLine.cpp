#include "app/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace cr {

const char* usageText() {
  return "Usage: carpet-rally [options]\n"
         "       carpet-rally save inspect|write|cloud-export|cloud-import ...   (see 'carpet-rally save')\n"
         "\n"
         "  --help               this text\n"
         "  --data-dir DIR       keep the save file, preferences and log under DIR\n"
         "  --culture NAME       number and date formats of NAME (en-US, de-DE, invariant, ...)\n"
         "  --offline            behave as if no network were reachable\n"
         "  --scene NAME         start in scene NAME instead of the first of the build order\n"
         "  --headless           no window, no sound; frames of 1/60 s\n"
         "  --frames N           run N frames, then exit\n"
         "  --input FILE         play a scripted input timeline (see docs/input-scripts.md)\n"
         "  --seed N             seed of every random draw (default 1)\n"
         "  --report FILE        write the car's state as JSON lines every 0.1 s of game time\n"
         "  --screenshot FILE    after the frames, write what the screen shows as a PNG\n"
         "  --benchmark          render a fixed camera path and print frame times\n"
         "  --fullscreen         start in fullscreen (F11 toggles)\n";
}

static bool parseInt(const char* s, long long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return *end == '\0';
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  cl.game.headless = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = a + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--headless") cl.game.headless = true;
    else if (a == "--offline") cl.game.offline = true;
    else if (a == "--benchmark") cl.benchmark = true;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--data-dir") {
      const char* v = value("a folder");
      if (!v) return std::nullopt;
      cl.game.dataDir = v;
    } else if (a == "--culture") {
      const char* v = value("a culture name");
      if (!v) return std::nullopt;
      cl.game.culture = v;
    } else if (a == "--scene") {
      const char* v = value("a scene name");
      if (!v) return std::nullopt;
      cl.game.startScene = v;
    } else if (a == "--frames") {
      const char* v = value("a number of frames");
      if (!v) return std::nullopt;
      if (!parseInt(v, n) || n < 0) return error = "--frames needs a whole number >= 0", std::nullopt;
      cl.frames = int(n);
    } else if (a == "--seed") {
      const char* v = value("a number");
      if (!v) return std::nullopt;
      if (!parseInt(v, n)) return error = "--seed needs a whole number", std::nullopt;
      cl.game.seed = uint64_t(n);
    } else if (a == "--input") {
      const char* v = value("a script file");
      if (!v) return std::nullopt;
      cl.inputScript = v;
    } else if (a == "--report") {
      const char* v = value("a file");
      if (!v) return std::nullopt;
      cl.reportFile = v;
    } else if (a == "--screenshot") {
      const char* v = value("a PNG file");
      if (!v) return std::nullopt;
      cl.screenshot = v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace cr
