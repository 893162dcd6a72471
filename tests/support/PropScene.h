#pragma once
// A headless game whose only scene, "Props", holds the objects a test gives (JSON, comma-separated,
// e.g. {"template": "Cup", "name": "Cup1"}), built from the game's own templates, materials and
// meshes. The scene file lives in a content folder that otherwise links to the game's content.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"
#include "support/LinkedContent.h"
#include "support/TempFolder.h"

namespace cr::testutil {

class PropScene {
 public:
  explicit PropScene(const std::string& objects) {
    _content.write("build_order.json", R"({"scenes": ["Props"]})");
    _content.write("scenes/Props.json", R"({"objects": [)" + objects + "]}");
  }

  // Loads the scene with that seed and runs its first frame (every start has run).
  bool start(std::uint64_t seed = 1) {
    GameOptions o;
    o.contentDir = _content.path();
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = _data.path();
    o.seed = seed;
    o.startScene = "Props";
    game = std::make_unique<Game>(o);
    if (!game->start()) return false;
    game->runFrames(1);
    return true;
  }

  World& world() { return game->world(); }
  GameObject* object(std::string_view name) { return world().find(name); }
  // The first renderer on the named object or below it.
  MeshRenderer* renderer(std::string_view name) {
    GameObject* o = object(name);
    return o ? o->getComponentInChildren<MeshRenderer>() : nullptr;
  }

  std::unique_ptr<Game> game;

 private:
  LinkedContent _content;
  TempFolder _data;
};

}  // namespace cr::testutil
