// Every component the game registers does its work somewhere: it is used by a shipped scene or
// template, or it is one of the few that code adds or that only developers call, each listed here
// with the reason. A component in neither list is behaviour no player ever meets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "platform/core/Registry.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// Registered, but in no content file, and why.
const std::map<std::string, std::string> kNotInContent = {
    {"Autopilot", "added to the player's car by AutopilotAttacher when the game runs with --autopilot"},
    {"LeaderboardScreen", "built in code over any scene when the board screen opens (UiBuilder)"},
    {"TestAdvertScreen", "built in code over any scene by the simulated ad network's full-screen advert"},
    {"EnigneCarAudio", "the alternative engine sound; the car carries CarEngineSound"},
    {"Snap", "a layout aid of the scene editor; it does nothing while the game runs"},
    {"UnlockallLV", "developer tool: unlocks or locks every level"},
    {"TestCoinsAdd", "developer tool: adds coins, opens every level"},
    {"Level", "development leftover of the level select, kept for old scenes"},
    {"LevelManager", "development leftover of the level select, kept for old scenes"},
    {"LevelManagerTestowy", "development leftover: three test buttons"},
};

void collectTypes(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (auto c = j.find("components"); c != j.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) out.insert(comp["type"]);
    for (const auto& [key, value] : j.items()) collectTypes(value, out);
  } else if (j.is_array()) {
    for (const auto& v : j) collectTypes(v, out);
  }
}

std::set<std::string> typesInContent() {
  std::set<std::string> used;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& e : fs::directory_iterator(fs::path(CR_CONTENT_DIR) / folder)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      collectTypes(nlohmann::json::parse(in), used);
    }
  return used;
}

}  // namespace

TEST(ComponentUse, EveryGameComponentIsInShippedContentOrListedWithAReason) {
  // The game folders' components only: the engine's modules register engine components, which
  // scenes use as they need.
  ComponentRegistry game;
  for (auto reg : {registerVehicleComponents, registerProgressComponents, registerOnlineComponents,
                   registerAdsComponents, registerLevelComponents, registerAutopilotComponents, registerMenusComponents,
                   registerHazardsComponents, registerShopComponents, registerSettingsComponents})
    reg(game);
  const std::set<std::string> used = typesInContent();
  ASSERT_GT(used.size(), 50u) << "the content folder was read";
  for (const std::string& name : game.names()) {
    const bool listed = kNotInContent.count(name) > 0;
    if (used.count(name)) {
      EXPECT_FALSE(listed) << name << " is used by the content now: take it off the list";
    } else {
      EXPECT_TRUE(listed) << name << " is registered but no shipped scene or template uses it";
    }
  }
  for (const auto& [name, why] : kNotInContent) EXPECT_NE(game.find(name), nullptr) << name << " is not registered";
}

}  // namespace cr
