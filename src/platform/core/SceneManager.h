#pragma once
// Scene loading for the world: the build order, the loader that builds a scene's objects, the
// active scene, and the load requested for the end of the frame. A load either succeeds whole or
// changes nothing: the new scene's objects are built detached first; only when every one of them
// was built do the old scene's objects (all but those that survive loads) get their last calls
// and go, and the new ones come to life.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class GameObject;
class World;

class SceneManager {
 public:
  // Builds a scene's objects detached and returns the roots; false on error with the reasons,
  // one a line.
  using Loader =
      std::function<bool(World&, const std::string& name, std::vector<GameObject*>& roots, std::string& error)>;

  void setBuildOrder(std::vector<std::string> names) { _buildOrder = std::move(names); }
  const std::vector<std::string>& buildOrder() const { return _buildOrder; }
  int buildIndexOf(std::string_view name) const;  // -1 when not in the build order
  void setLoader(Loader loader) { _loader = std::move(loader); }

  // Requests a load at the end of the frame (the last request of a frame wins). An index outside
  // the build order logs one line and changes nothing.
  void request(const std::string& name) { _pending = name; }
  void request(int buildIndex);
  bool pending() const { return !_pending.empty(); }
  // The requested name, cleared.
  std::string takePending();

  // Loads now; false (logged, one line a reason, the last naming the scene that stays) keeps the
  // current scene.
  bool load(World& world, const std::string& name);
  const std::string& activeName() const { return _active; }

 private:
  std::vector<std::string> _buildOrder;
  Loader _loader;
  std::string _active;
  std::string _pending;
};

}  // namespace cr
