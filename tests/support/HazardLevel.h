#pragma once
// A headless level built from the game's own templates for hazard tests: the progress store, the
// Level template (car at the origin heading +Z, panels, cameras, bollard crusher), a carpet floor
// with a finish gate far ahead, and the hazards a test places. The scene file lives in a content
// folder that otherwise links to the game's content.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/services/Device.h"
#include "support/AfterMenuPrefs.h"
#include "support/LinkedContent.h"
#include "support/TempFolder.h"
#include "vehicle/CarController.h"

namespace cr::testutil {

class HazardLevel {
 public:
  // objects: scene objects (JSON, comma-separated) placed beside the level, e.g. a template instance
  // {"template": "Smasher", "position": [0, 0, 1]}.
  explicit HazardLevel(const std::string& objects) {
    _content.write("build_order.json", R"({"scenes": ["MainMenu1", "LevelEasy1"]})");
    _content.linkScene("MainMenu1");
    _content.write("scenes/LevelEasy1.json", R"({"objects": [
  {"template": "MainLevelManager"},
  {"template": "Level"},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 30]},
    {"type": "MeshRenderer", "mesh": "box", "size": [6, 1, 30], "materials": ["Carpet"], "isStatic": true}]},
  {"template": "FinishLine", "position": [0, 0, 12]},
  )" + objects + "]}");
  }

  bool start() {
    GameOptions o;
    o.contentDir = _content.path();
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = "LevelEasy1";
    game = std::make_unique<Game>(o);
    testutil::seedAfterMenuPrefs(game->prefs());
    world().services().device = &device;
    return game->start();
  }

  World& world() { return game->world(); }
  GameObject* object(std::string_view name) { return world().find(name); }
  template <class T>
  T* find(std::string_view name) {
    GameObject* o = world().find(name);
    return o ? o->getComponentInChildren<T>() : nullptr;
  }
  CarController* car() { return find<CarController>(names::Player); }
  Rigidbody& body() { return *car()->rb; }
  Vec3 carPosition() { return body().position(); }
  void key(const std::string& name, bool down) {
    world().input().push(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, name});
  }
  void frames(int n) { game->runFrames(n); }
  void seconds(float s) { game->runFrames(int(s * 60 + 0.5f)); }
  // Holds the accelerator until pred() holds (at most maxFrames), then lets go.
  bool driveUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    key("up", true);
    const bool ok = game->runUntil(pred, maxFrames);
    key("up", false);
    return ok;
  }

  TempFolder data;
  RecordingDevice device;
  std::unique_ptr<Game> game;

 private:
  LinkedContent _content;
};

}  // namespace cr::testutil
