#pragma once
// Scenes and templates as JSON data under content/:
//   content/scenes/NAME.json      {"objects": [object, ...]}
//   content/templates/NAME.json   {"root": object}
//   content/build_order.json      {"scenes": ["MainMenu1", "LevelEasy1", ...]}
// An object:
//   {"name": "...", "id": "ref id", "tag": "...", "active": false,
//    "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//    "components": [{"type": "CarController", "enabled": false, "<field>": value, ...}],
//    "children": [object, ...]}
// or an instance of a template, with overrides keyed by child path ("" is the instance root):
//   {"template": "Player", "id": "player", "position": [...],
//    "overrides": {"Body/WheelFL": {"active": false, "WheelCollider": {"radius": 0.05}}}}
// References are ids of the same file, optionally followed by a child path ("player/Body").
// Fields left out keep the component's defaults; writers leave default values out.
// Loading is strict: a key the format does not know, at any level, fails the load with a message
// naming the file, the object path and the key; so do numbers a field cannot hold and the limits
// below. A failed scene load keeps the current scene.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Assets.h"
#include "platform/core/ContentText.h"
#include "platform/core/GameObject.h"

namespace cr {

class World;
class ComponentRegistry;

// Limits of one load (a scene, or one run-time copy), so that a hostile or broken file fails
// with a message instead of exhausting the stack, the memory or the frame time.
constexpr int kMaxObjectDepth = 64;                // hierarchy levels, templates' contents included
constexpr int kMaxTemplateDepth = 16;              // templates inside templates
constexpr std::size_t kMaxObjectsPerLoad = 10000;  // objects built, templates' contents included
constexpr float kMaxCoordinate = 100000.f;         // |position| per axis, metres

// Builds the objects of a document detached (not yet live) under parent. On any error nothing
// is kept alive by the caller: the roots built so far are returned for cleanup and the errors
// name file, object and field.
// external: objects outside the document that "@extN" references name (used when copying a tree).
bool buildObjects(World& world, const nlohmann::json& doc, const std::string& file, GameObject* parent,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors,
                  const std::vector<const GameObject*>* external = nullptr);

// Reads content/scenes/NAME.json and builds it detached; false with the errors, one a line.
bool buildSceneFile(World& world, const std::string& contentDir, const std::string& name,
                    std::vector<GameObject*>& roots, std::string& error);
// Reads content/build_order.json; empty with a log line on error.
std::vector<std::string> readBuildOrder(const std::string& contentDir);

// Creates a live copy of a template under parent (nullptr: at the root); nullptr on error.
GameObject* instantiate(World& world, const Template& tmpl, GameObject* parent = nullptr);
// Creates a live copy of an existing object tree: components and field values copied, references
// inside the tree point inside the copy, references outside stay.
GameObject* instantiate(World& world, GameObject& original, GameObject* parent = nullptr);

// The tree as data (the "root" of a template). Values equal to a component's defaults are left out.
nlohmann::json serializeObject(const GameObject& root);
// Every root object that does not survive loads, as a scene document.
nlohmann::json serializeScene(World& world);
// A scene or template document as file text: toContentText (ContentText.h).

}  // namespace cr
