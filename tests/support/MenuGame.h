#pragma once
// The real game on one scene, headless, driven by a scripted input timeline: preferences kept in
// memory (set them between construction and start()), the save file in a temporary folder.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputScript.h"
#include "support/AfterMenuPrefs.h"
#include "support/TempDir.h"

namespace cr::test {

struct MenuGame {
  TempDir data;
  std::unique_ptr<Game> game;
  std::unique_ptr<InputScriptPlayer> player;

  MenuGame(const std::string& scene, const std::string& script) {
    GameOptions o;
    o.dataDir = data.path();
    o.memoryPrefs = true;
    o.offline = true;
    o.startScene = scene;
    game = std::make_unique<Game>(o);
    testutil::seedAfterMenuPrefs(game->prefs());
    std::string error;
    auto s = InputScript::parse(script, error);
    EXPECT_TRUE(s) << error;
    if (s) {
      player = std::make_unique<InputScriptPlayer>(std::move(*s));
      player->attach(game->world());
    }
  }
  bool start() { return game->start(); }
  World& world() { return game->world(); }
  // Runs until real time t (seconds); the script's clock.
  void until(double t) {
    while (world().time().unscaledTime < t - 1e-6) game->frame(game->options().fixedFrameTime);
  }
  template <class T>
  T* find(std::string_view object) {
    GameObject* o = world().find(object);
    return o ? o->getComponent<T>() : nullptr;
  }
  // An object by its path of names below an active object, inactive ones included. A missing
  // object fails the test and throws, so the caller never dereferences nothing.
  GameObject* path(std::string_view root, std::string_view rest) {
    GameObject* o = world().find(root);
    GameObject* found = o ? o->findByPath(rest) : nullptr;
    if (!found) {
      ADD_FAILURE() << "no object " << root << "/" << rest;
      throw std::runtime_error("missing object");
    }
    return found;
  }
};

}  // namespace cr::test
