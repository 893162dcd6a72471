#include "app/ContentCheck.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "level/MedalTable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace cr {

namespace {

namespace fs = std::filesystem;

// The names of the .json files in dir, sorted, without the extension.
std::vector<std::string> jsonNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A headless game that touches nothing of the player's: preferences in memory, data in a
// throw-away folder, no network.
GameOptions checkOptions(const std::string& contentDir, const fs::path& dataDir) {
  GameOptions o;
  o.contentDir = contentDir;
  o.dataDir = dataDir.string();
  o.headless = true;
  o.offline = true;
  o.memoryPrefs = true;
  o.culture = "invariant";
  return o;
}

class Reporter {
 public:
  explicit Reporter(std::ostream& out) : _out(out) {}
  // Loader messages name the file already (with its folder); others get it in front.
  void problem(const std::string& file, const std::string& line) {
    if (line.find(file) == std::string::npos) _out << file << ": ";
    _out << line << "\n";
    ++_count;
  }
  void problems(const std::string& file, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) problem(file, l);
  }
  int count() const { return _count; }

 private:
  std::ostream& _out;
  int _count = 0;
};

void checkScene(const ContentCheckOptions& o, const fs::path& dataDir, const std::string& name, Reporter& r) {
  const std::string file = "scenes/" + name + ".json";
  LogCapture capture;
  GameOptions go = checkOptions(o.contentDir, dataDir);
  go.startScene = name;
  Game game(go);
  if (!game.valid() || !game.start()) {
    std::vector<std::string> errors = capture.errors();
    if (errors.empty()) errors.push_back("the scene does not load");
    r.problems(file, errors);
    return;
  }
  game.runFrames(o.frames);
  r.problems(file, capture.errors());
  game.shutdown();
}

void checkTemplate(const ContentCheckOptions& o, const fs::path& dataDir, const std::string& name, Reporter& r) {
  const std::string file = "templates/" + name + ".json";
  LogCapture capture;
  Game game(checkOptions(o.contentDir, dataDir));
  // One instance, built but not brought to life: a template alone may rely on objects of the
  // scenes that use it, and those scenes are checked whole above.
  nlohmann::json doc = {{"objects", nlohmann::json::array({{{"template", name}}})}};
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  bool ok = buildObjects(game.world(), doc, file, nullptr, roots, errors);
  game.world().clear();  // the detached copies go with the world; none of them came to life
  std::vector<std::string> logged = capture.errors();
  errors.insert(errors.end(), logged.begin(), logged.end());
  if (!ok && errors.empty()) errors.push_back("the template does not build");
  r.problems(file, errors);
}

void checkBuildOrder(const std::string& contentDir, const std::set<std::string>& scenes, Reporter& r) {
  LogCapture capture;
  std::vector<std::string> order = readBuildOrder(contentDir);
  r.problems("build_order.json", capture.errors());
  std::set<std::string> seen;
  for (const std::string& s : order) {
    if (!scenes.count(s)) r.problem("build_order.json", "names scene '" + s + "', which has no file");
    if (!seen.insert(s).second) r.problem("build_order.json", "names scene '" + s + "' twice");
  }
  if (order.empty()) r.problem("build_order.json", "lists no scene");
}

// The medal table the level select reads: every entry in order and within an hour.
void checkMedalTable(const std::string& contentDir, Reporter& r) {
  LogCapture capture;
  MedalTable::load(contentDir + "/medals.json");
  r.problems("medals.json", capture.errors());
}

}  // namespace

int checkContent(const ContentCheckOptions& options, std::ostream& out) {
  ContentCheckOptions o = options;
  if (o.contentDir.empty()) o.contentDir = defaultContentDir();
  Reporter r(out);
  std::error_code ec;
  fs::path dataDir = fs::temp_directory_path(ec) / ("carpet-rally-check-" + std::to_string(::getpid()));
  fs::create_directories(dataDir, ec);
  // Lines of the games made below go to the capture and the report, not to the terminal.
  log::setQuiet(true);
  std::vector<std::string> scenes = jsonNames(fs::path(o.contentDir) / "scenes");
  std::vector<std::string> templates = jsonNames(fs::path(o.contentDir) / "templates");
  if (scenes.empty()) r.problem("scenes/", "no scene files in " + o.contentDir + "/scenes");
  for (const std::string& t : templates) checkTemplate(o, dataDir, t, r);
  for (const std::string& s : scenes) checkScene(o, dataDir, s, r);
  checkBuildOrder(o.contentDir, std::set<std::string>(scenes.begin(), scenes.end()), r);
  checkMedalTable(o.contentDir, r);
  log::setQuiet(false);
  fs::remove_all(dataDir, ec);
  out << "checked " << scenes.size() << " scenes and " << templates.size() << " templates: " << r.count()
      << (r.count() == 1 ? " problem" : " problems") << "\n";
  return r.count();
}

}  // namespace cr
