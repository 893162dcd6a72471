#pragma once
// A bare world with the services the progress and level components reach: memory preferences,
// a temporary data folder, a recording game-services platform and a switchable network. Scenes
// are built by code (scenes[name] = a function that creates the objects with createDetached, as a
// loader does), so a test can open a level of any name without content files.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/GameServices.h"
#include "platform/services/Prefs.h"
#include "progress/SaveSystem.h"
#include "support/TempFolder.h"

namespace cr::testutil {

struct StoreWorld {
  TempFolder data;
  MemoryPreferences prefs;
  RecordingGameServices services;
  FakeNetwork network{true};
  World world;
  std::map<std::string, std::function<void(World&)>> scenes;

  StoreWorld() {
    Services& s = world.services();
    s.prefs = &prefs;
    s.gameServices = &services;
    s.network = &network;
    s.dataDir = data.path();
    world.setSceneLoader(
        [this](World& w, const std::string& name, std::vector<GameObject*>& roots, std::string& error) {
          auto it = scenes.find(name);
          if (it == scenes.end()) {
            error = "no scene named '" + name + "'";
            return false;
          }
          std::size_t before = w.allObjects().size();
          it->second(w);
          // The builder's detached root objects come to life when the load replaces the scene.
          for (std::size_t i = before; i < w.allObjects().size(); ++i)
            if (!w.allObjects()[i]->parent()) roots.push_back(w.allObjects()[i]);
          return true;
        });
  }
  std::string savePath() const { return SaveSystem::savePath(data.path()); }
  // Delivers the game services' pending callbacks, as the game does once per frame.
  void frame() {
    world.step(1.f / 60.f);
    services.poll();
  }
};

}  // namespace cr::testutil
