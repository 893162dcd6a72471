#pragma once
// The real game from "MainMenu1" (or another scene), headless, with its preferences in a file under a temporary data
// folder, so that a second start() is a restart of the app on the same preferences. Keys and a
// scripted timeline drive it as a player would.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/services/Prefs.h"
#include "support/AfterMenuPrefs.h"
#include "support/TempDir.h"

namespace cr::test {

struct SettingsGame {
  TempDir data;
  std::unique_ptr<Game> game;
  std::unique_ptr<InputScriptPlayer> player;

  // A new run of the app (the previous one exits first and flushes its preferences); the script
  // starts with it. Call start() after setting preferences, if any.
  void make(const std::string& script = "", std::string_view scene = names::MainMenuScene) {
    player.reset();
    game.reset();
    GameOptions o;
    o.dataDir = data.path();
    o.offline = true;
    o.startScene = std::string(scene);
    game = std::make_unique<Game>(o);
    testutil::seedAfterMenuPrefs(game->prefs());
    if (script.empty()) return;
    std::string error;
    auto s = InputScript::parse(script, error);
    ASSERT_TRUE(s) << error;
    player = std::make_unique<InputScriptPlayer>(std::move(*s));
    player->attach(game->world());
  }
  bool start(const std::string& script = "", std::string_view scene = names::MainMenuScene) {
    make(script, scene);
    return game->start();
  }
  World& world() { return game->world(); }
  Preferences& prefs() { return game->prefs(); }
  void frames(int n) { game->runFrames(n); }
  // Runs until real time t (seconds), the script's clock.
  void until(double t) {
    while (world().time().unscaledTime < t - 1e-6) game->frame(game->options().fixedFrameTime);
  }
  // A key pressed and released over two frames.
  void key(const std::string& name) {
    world().input().push({InputEvent::Kind::KeyDown, 0, {}, name, 1});
    frames(1);
    world().input().push({InputEvent::Kind::KeyUp, 0, {}, name, 0});
    frames(1);
  }
  // A gamepad button pressed and released over two frames ("a", "b", "dpup", ...).
  void pad(const std::string& name) {
    world().input().push({InputEvent::Kind::GamepadButton, 0, {}, name, 1});
    frames(1);
    world().input().push({InputEvent::Kind::GamepadButton, 0, {}, name, 0});
    frames(1);
  }
  template <class T>
  T* find(std::string_view object) {
    GameObject* o = world().find(object);
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace cr::test
