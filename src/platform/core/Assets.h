#pragma once
// Named content assets (templates, materials, sprites, sounds, meshes, animation clips), loaded on
// first use by a loader registered per kind and kept for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace cr {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

// An object tree as data (a prefab): instanced by scenes with overrides, or at run time.
class Template : public Asset {
 public:
  static constexpr const char* kAssetKind = "template";
  Template();
  ~Template() override;
  std::string file;
  // The single root object of the template file; never null. Held by pointer so that this header
  // needs only the JSON library's declarations; shared with the other stores of the process that
  // load the same file unchanged, so never modified.
  std::shared_ptr<const nlohmann::json> root;
};

// Content files (scenes, templates, materials) are small JSON documents; anything larger or nested
// deeper than this is refused before it is parsed into memory.
constexpr std::size_t kMaxContentFileBytes = 4u << 20;
constexpr int kMaxJsonNesting = 160;  // arrays and objects inside each other

// Reads a content JSON file: a regular file within kMaxContentFileBytes, well-formed and nested at
// most kMaxJsonNesting deep. false with error set to one line naming the path; error stays empty
// when the file does not exist.
bool readContentJson(const std::string& path, nlohmann::json& out, std::string& error);

class AssetStore {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(AssetStore&, const std::string& name)>;

  explicit AssetStore(std::string contentDir);
  const std::string& contentDir() const { return _contentDir; }

  // The loader returns nullptr when no asset of that name exists.
  void setLoader(const std::string& kind, Loader loader) { _loaders[kind] = std::move(loader); }
  bool hasLoader(const std::string& kind) const { return _loaders.count(kind) > 0; }
  Asset* get(std::string_view kind, const std::string& name);
  template <class T>
  T* get(const std::string& name) {
    return dynamic_cast<T*>(get(T::kAssetKind, name));
  }
  // Adds an asset made in code (procedural sprites, synthesised sounds, tests).
  Asset* put(const std::string& kind, std::unique_ptr<Asset> asset);
  // Why a loader refused an asset that exists (a malformed file): one line, or nullptr when the
  // asset loaded or simply does not exist. Loaders report it with noteLoadError.
  const std::string* loadError(const std::string& kind, const std::string& name) const;
  void noteLoadError(const std::string& kind, const std::string& name, std::string error);
  // Told of every get (found in the cache or not): the app lists what a scene load used.
  std::function<void(std::string_view kind, const std::string& name)> onRequest;

 private:
  using Key = std::pair<std::string, std::string>;  // kind, name
  // Orders keys by kind, then name, and finds them from a pair of views: a look-up builds no key.
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view ak = a.first, bk = b.first;
      if (int c = ak.compare(bk)) return c < 0;
      return std::string_view(a.second) < std::string_view(b.second);
    }
  };
  using KeyView = std::pair<std::string_view, std::string_view>;

  std::string _contentDir;
  std::map<std::string, Loader, std::less<>> _loaders;
  std::map<Key, std::unique_ptr<Asset>, KeyLess> _cache;
  std::set<Key, KeyLess> _missing;
  std::map<Key, std::string, KeyLess> _loadErrors;
};

}  // namespace cr
