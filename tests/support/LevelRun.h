#pragma once
// The game on its own content, started in a level: memory preferences, a temporary data folder,
// a switchable network and a scripted ad service, so the level's panels and checkpoints run as a
// player meets them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "menus/TutorialPausePanel.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"
#include "progress/MainLevelManager.h"
#include "support/AfterMenuPrefs.h"
#include "support/ScriptedAdService.h"
#include "support/TempFolder.h"

namespace cr::testutil {

struct LevelRun {
  TempFolder data;
  FakeNetwork network{true};
  ScriptedAdService ads;
  std::unique_ptr<Game> game;

  explicit LevelRun(const std::string& scene = "LevelEasy1") {
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = scene;
    game = std::make_unique<Game>(o);
    seedAfterMenuPrefs(game->prefs());
    world().services().network = &network;
    world().services().ads = &ads;
    EXPECT_TRUE(game->start());
    game->runFrames(2);
    // LevelEasy1 opens with its first tip (the car starts in its volume): closed as a player would.
    if (GameObject* tip = world().find(names::TutorialPausePanel)) {
      if (auto* p = tip->getComponent<TutorialPausePanel>()) p->Close();
      game->runFrames(1);
    }
  }
  World& world() { return game->world(); }
  GameObject* object(std::string_view name) { return world().find(name); }
  template <class T>
  T* find(std::string_view name) {
    GameObject* o = world().find(name);
    return o ? o->getComponent<T>() : nullptr;
  }
  MainLevelManager& store() { return *find<MainLevelManager>(names::MainLevelManager); }
  GameObject& player() { return *world().find(names::Player); }
  // Runs frames until a requested scene load has happened and the new scene has started.
  void settle() { game->runFrames(2); }
  void frames(int n) { game->runFrames(n); }
  // A key tapped: down in one frame, up in the next.
  void tapKey(const std::string& key) {
    world().input().push({InputEvent::Kind::KeyDown, 0, {}, key, 0});
    frames(1);
    world().input().push({InputEvent::Kind::KeyUp, 0, {}, key, 0});
    frames(1);
  }
};

}  // namespace cr::testutil
