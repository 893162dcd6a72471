#include "platform/core/Assets.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace cr {

static std::unique_ptr<Asset> loadTemplate(AssetStore& store, const std::string& name) {
  std::string path = store.contentDir() + "/templates/" + name + ".json";
  std::ifstream in(path);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    log::error("Template file " + path + " is malformed: expected an object with a \"root\" object");
    return nullptr;
  }
  auto t = std::make_unique<Template>();
  t->file = path;
  t->root = doc["root"];
  return t;
}

AssetStore::AssetStore(std::string contentDir) : _contentDir(std::move(contentDir)) {
  setLoader(Template::kAssetKind, loadTemplate);
}

Asset* AssetStore::get(const std::string& kind, const std::string& name) {
  auto key = std::make_pair(kind, name);
  if (auto it = _cache.find(key); it != _cache.end()) return it->second.get();
  if (_missing.count(key)) return nullptr;
  auto lit = _loaders.find(kind);
  std::unique_ptr<Asset> a = lit == _loaders.end() ? nullptr : lit->second(*this, name);
  if (!a) {
    _missing.insert(key);
    return nullptr;
  }
  a->name = name;
  Asset* raw = a.get();
  _cache[key] = std::move(a);
  return raw;
}

Asset* AssetStore::put(const std::string& kind, std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  _missing.erase({kind, asset->name});
  _cache[{kind, asset->name}] = std::move(asset);
  return raw;
}

}  // namespace cr
