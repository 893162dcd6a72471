/*
 * Joins a World to an asset store and a scene loader that read the same temporary folder, so JSON
 * written by scene() or templ() must be in place before the test loads it by name.
 */
#pragma once
// A bare world reading scenes and templates from a temporary content folder, for engine tests.
#include <memory>
#include <string>

#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "support/TempDir.h"

namespace cr::test {

struct SceneWorld {
  TempDir content;
  // Declared after content, whose path it needs, and before world, which is therefore destroyed
  // while its asset pointer is still valid.
  AssetStore assets{content.path()};
  World world;

  SceneWorld() {
    registerAllComponents();
    world.setAssets(&assets);
    registerAudioAssetLoaders(assets);
    std::string dir = content.path();
    world.setSceneLoader([dir](World& w, const std::string& name, std::vector<GameObject*>& roots, std::string& error) {
      return buildSceneFile(w, dir, name, roots, error);
    });
  }
  void scene(const std::string& name, const std::string& json) { content.write("scenes/" + name + ".json", json); }
  void templ(const std::string& name, const std::string& json) { content.write("templates/" + name + ".json", json); }
  void frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
};

}  // namespace cr::test
