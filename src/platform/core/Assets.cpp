#include "platform/core/Assets.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace cr {

bool readContentJson(const std::string& path, nlohmann::json& out, std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return false;
  if (!fs::is_regular_file(st)) {
    error = path + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // Read at most one byte over the limit: the size check holds even if the file grows meanwhile.
  std::string text(kMaxContentFileBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  if (text.size() > kMaxContentFileBytes) {
    error = path + ": larger than " + std::to_string(kMaxContentFileBytes) + " bytes";
    return false;
  }
  bool tooDeep = false;
  nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                            nlohmann::json&) {
    if (depth > kMaxJsonNesting) tooDeep = true;
    return !tooDeep;  // nothing below the limit is kept, so nothing deep is ever built
  };
  try {
    out = nlohmann::json::parse(text, limitDepth);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error = path + ": malformed JSON (" + what + ")";
    return false;
  }
  if (tooDeep) {
    error = path + ": nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return false;
  }
  return true;
}

static std::unique_ptr<Asset> loadTemplate(AssetStore& store, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    store.noteLoadError(Template::kAssetKind, name, "'" + name + "' is not a template name");
    return nullptr;
  }
  std::string path = store.contentDir() + "/templates/" + name + ".json";
  nlohmann::json doc;
  std::string error;
  if (!readContentJson(path, doc, error)) {
    if (!error.empty()) store.noteLoadError(Template::kAssetKind, name, error);
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    store.noteLoadError(Template::kAssetKind, name, path + ": expected an object with a \"root\" object");
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "root") {
      store.noteLoadError(Template::kAssetKind, name, path + ": unknown key '" + it.key() + "' at the top of a template");
      return nullptr;
    }
  auto t = std::make_unique<Template>();
  t->file = path;
  t->root = std::move(doc["root"]);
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

const std::string* AssetStore::loadError(const std::string& kind, const std::string& name) const {
  auto it = _loadErrors.find({kind, name});
  return it == _loadErrors.end() ? nullptr : &it->second;
}

void AssetStore::noteLoadError(const std::string& kind, const std::string& name, std::string error) {
  _loadErrors[{kind, name}] = std::move(error);
}

Asset* AssetStore::put(const std::string& kind, std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  _missing.erase({kind, asset->name});
  _loadErrors.erase({kind, asset->name});
  _cache[{kind, asset->name}] = std::move(asset);
  return raw;
}

}  // namespace cr
