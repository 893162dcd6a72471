#include "platform/core/Assets.h"

#include <filesystem>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/ReadFile.h"
#include "platform/core/internal/JsonReader.h"

namespace cr {

Template::Template() : root(std::make_shared<const nlohmann::json>()) {}
Template::~Template() = default;

// Whether arrays and objects nest deeper than limit, brackets inside strings not counted. Checked on
// the text first so that nothing deep is ever built: copying and printing parsed JSON recurse.
static bool nestingExceeds(const std::string& text, int limit) {
  // With limit 2, "[[1]]" peaks at 2 and passes, while "[[[" returns true at its third bracket.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > limit) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}

// The text of a content file: false with error naming the path, or with error empty when the file
// does not exist.
static bool readContentText(const std::string& path, std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return false;  // a missing file: the caller decides what that means
  std::string why;
  std::optional<std::string> read = readFile(path, kMaxContentFileBytes, &why);
  if (!read) {
    error = why;  // names the path
    return false;
  }
  text = std::move(*read);
  return true;
}

static bool parseContentJson(const std::string& path, const std::string& text, nlohmann::json& out,
                             std::string& error) {
  // The fast reader takes the content as it is written; anything else (and every error) is read
  // by the library, which has the last word.
  if (nlohmann::json fast; readJsonFast(text, fast, kMaxJsonNesting)) {
    out = std::move(fast);
    return true;
  }
  if (nestingExceeds(text, kMaxJsonNesting)) {
    error = path + ": nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Every error of the library, not only syntax: a number beyond a double's range (1e400) is an
    // out_of_range, which would otherwise end the program.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    error = path + ": malformed JSON (" + what + ")";
    return false;
  }
  return true;
}

bool readContentJson(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  return readContentText(path, text, error) && parseContentJson(path, text, out, error);
}

namespace {

// Parsed templates, shared by every store in the process: a server's verifier or a test builds
// one game after another on the same content, and each would otherwise parse every template
// again (the garage's alone is 400 KB). An entry serves while its file holds the same bytes,
// compared in full at each store's first request; a file that changed is parsed again.
struct ParsedTemplate {
  std::string text;
  std::shared_ptr<const nlohmann::json> root;
};
std::mutex g_parsedTemplatesMutex;
std::map<std::string, ParsedTemplate>& parsedTemplates() {  // by file path
  static std::map<std::string, ParsedTemplate> m;
  return m;
}

}  // namespace

static std::unique_ptr<Asset> loadTemplate(AssetStore& store, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    store.noteLoadError(Template::kAssetKind, name, "'" + name + "' is not a template name");
    return nullptr;
  }
  std::string path = store.contentDir() + "/templates/" + name + ".json";
  std::string text, error;
  if (!readContentText(path, text, error)) {
    if (!error.empty()) store.noteLoadError(Template::kAssetKind, name, error);
    return nullptr;
  }
  {
    std::lock_guard lock(g_parsedTemplatesMutex);
    auto it = parsedTemplates().find(path);
    if (it != parsedTemplates().end() && it->second.text == text) {
      auto t = std::make_unique<Template>();
      t->file = path;
      t->root = it->second.root;
      return t;
    }
  }
  nlohmann::json doc;
  if (!parseContentJson(path, text, doc, error)) {
    store.noteLoadError(Template::kAssetKind, name, error);
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
    store.noteLoadError(Template::kAssetKind, name, path + ": expected an object with a \"root\" object");
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "root") {
      store.noteLoadError(Template::kAssetKind, name,
                          path + ": unknown key '" + it.key() + "' at the top of a template");
      return nullptr;
    }
  auto t = std::make_unique<Template>();
  t->file = path;
  t->root = std::make_shared<const nlohmann::json>(std::move(doc["root"]));
  std::lock_guard lock(g_parsedTemplatesMutex);
  parsedTemplates()[path] = ParsedTemplate{std::move(text), t->root};
  return t;
}

AssetStore::AssetStore(std::string contentDir) : _contentDir(std::move(contentDir)) {
  setLoader(Template::kAssetKind, loadTemplate);
}

Asset* AssetStore::get(std::string_view kind, const std::string& name) {
  if (onRequest) onRequest(kind, name);
  const KeyView key{kind, name};
  if (auto it = _cache.find(key); it != _cache.end()) return it->second.get();
  if (_missing.find(key) != _missing.end()) return nullptr;
  auto lit = _loaders.find(kind);
  std::unique_ptr<Asset> a = lit == _loaders.end() ? nullptr : lit->second(*this, name);
  if (!a) {
    _missing.emplace(kind, name);
    return nullptr;
  }
  a->name = name;
  Asset* raw = a.get();
  _cache[Key{kind, name}] = std::move(a);
  return raw;
}

const std::string* AssetStore::loadError(const std::string& kind, const std::string& name) const {
  auto it = _loadErrors.find(KeyView{kind, name});
  return it == _loadErrors.end() ? nullptr : &it->second;
}

void AssetStore::noteLoadError(const std::string& kind, const std::string& name, std::string error) {
  _loadErrors[{kind, name}] = std::move(error);
}

// The asset must be non-null with its name already set, since the name becomes the key. Replacing
// an entry destroys the old asset, and pointers to it from get() dangle.
Asset* AssetStore::put(const std::string& kind, std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  _missing.erase({kind, asset->name});
  _loadErrors.erase({kind, asset->name});
  _cache[{kind, asset->name}] = std::move(asset);
  return raw;
}

}  // namespace cr
