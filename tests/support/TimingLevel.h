#pragma once
// A headless game on a small straight course built from the game's own templates: the progress
// store, the level's scene manager, the timing/coin/finish template, the player's car at the
// origin heading +Z, the bonus coin and the finish gate ahead of it. The course is one scene file
// written into a content folder that otherwise links to the game's content, so the scene name
// (and with it the level's difficulty and number) is the test's choice.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "platform/input/Input.h"
#include "progress/MainLevelManager.h"
#include "support/LinkedContent.h"
#include "support/TempFolder.h"
#include "vehicle/CarController.h"

namespace cr::testutil {

struct StraightCourse {
  float coinX = 0;     // metres to the side; 0 is on the car's way
  float coinZ = 0.8f;  // metres ahead of the start
  float finishZ = 2.2f;
  float timeToCoinDisappear = 15;  // seconds the coin stays
  int coinsAmount = 5;
};

class TimingLevel {
 public:
  // scene: a level name such as "LevelHard7".
  explicit TimingLevel(const std::string& scene, StraightCourse course = {}) : _scene(scene) {
    // The test's own course is written in place of the shipped scene of that name, never through
    // a link to it (that would overwrite the shipped level).
    for (const auto& e : std::filesystem::directory_iterator(LinkedContent::shipped() / "scenes"))
      if (e.path().stem() != scene) _content.linkScene(e.path().stem().string());
    _content.write("build_order.json", R"({"scenes": ["MainMenu1", ")" + scene + R"("]})");
    _content.write("scenes/" + scene + ".json", sceneText(course));
  }

  // Starts the game in the course (a second call starts a new run of the app on the same data).
  bool start() {
    game.reset();
    GameOptions o;
    o.contentDir = _content.path();
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = _scene;
    game = std::make_unique<Game>(o);
    return game->start();
  }

  World& world() { return game->world(); }
  template <class T>
  T* find(std::string_view object) {
    GameObject* o = world().find(object);
    return o ? o->getComponentInChildren<T>() : nullptr;
  }
  MainLevelManager& store() { return *find<MainLevelManager>(names::MainLevelManager); }
  ActualScene& level() { return *find<ActualScene>(names::SceneManager); }
  CarController* car() { return find<CarController>(names::Player); }
  void key(const std::string& name, bool down) {
    world().input().push(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, name});
  }
  void frames(int n) { game->runFrames(n); }
  // Holds the accelerator until pred() holds (at most maxFrames), then lets go.
  bool driveUntil(const std::function<bool()>& pred, int maxFrames = 900) {
    key("up", true);
    const bool ok = game->runUntil(pred, maxFrames);
    key("up", false);
    return ok;
  }

  TempFolder data;
  std::unique_ptr<Game> game;

 private:
  static std::string num(float v) { return std::to_string(v); }
  static std::string sceneText(const StraightCourse& c) {
    return R"({"objects": [
  {"template": "MainLevelManager"},
  {"name": "SceneManager", "components": [{"type": "ActualScene"}, {"type": "RestartScene"}]},
  {"name": "---------Obstacles--------"},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 14]}]},
  {"template": "PlayerCar"},
  {"template": "LevelTiming", "overrides": {"ExtraCoinManager": {"ExtraCoinManager": {"TimeToCoinDisappear": )" +
           num(c.timeToCoinDisappear) + R"(}}}},
  {"template": "CoinNew", "position": [)" +
           num(c.coinX) + ", 0, " + num(c.coinZ) + R"(], "overrides": {"": {"CoinNewCollision": {"CoinsAmount": )" +
           std::to_string(c.coinsAmount) + R"(}}}},
  {"template": "FinishLine", "position": [0, 0, )" +
           num(c.finishZ) + R"(]}
]})";
  }

  LinkedContent _content;
  std::string _scene;
};

}  // namespace cr::testutil
