#pragma once
// Keyframe animation. An Animator plays the states of a controller (content/animations/NAME.json):
//   {"default": "Idle",
//    "states": {"Idle": {"clip": "idle", "loop": true, "speed": 1},
//               "Pulse": {"clip": "pulse", "loop": true}},
//    "transitions": [{"from": "Idle", "to": "Pulse", "when": "IsStuck", "is": true},
//                    {"from": "Pulse", "to": "Idle", "when": "IsStuck", "is": false}],
//    "clips": {"pulse": {"length": 0.6, "curves": [
//        {"path": "", "property": "localScale", "keys": [[0, 1,1,1], [0.3, 1.2,1.2,1.2], [0.6, 1,1,1]]}]}}}
// Properties: "localPosition", "localEulerAngles", "localScale" (three values a key, linear), and
// "active" (one value a key, stepped). A path names a child of the animated object ("" itself).
#include <map>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

namespace cr {

struct AnimationCurve {
  std::string path, property;
  std::vector<std::vector<float>> keys;  // [time, values...], sorted by time
  enum class Kind { Active, LocalPosition, LocalEulerAngles, LocalScale };
  Kind kind = Kind::LocalPosition;  // property, read once when parsed
};
struct AnimationClip {
  float length = 1;
  std::vector<AnimationCurve> curves;
};
struct AnimatorState {
  std::string clip;
  bool loop = true;
  float speed = 1;
};
struct AnimatorTransition {
  std::string from, to, param;  // from "" or "any" means any state
  bool value = true;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "animator";
  std::string defaultState;
  std::map<std::string, AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::map<std::string, AnimationClip> clips;
  // Parses the JSON form above; false with a reason.
  bool parse(const nlohmann::json& j, std::string& error);
};

class Animator : public Component {
 public:
  AnimatorController* controller = nullptr;
  float speed = 1;

  void Play(const std::string& state);
  void SetBool(const std::string& param, bool value);
  bool GetBool(const std::string& param) const;
  const std::string& currentState() const { return _state; }
  float stateTime() const { return _time; }

  void onEnable() override;
  void update() override;

 private:
  void apply();
  // The state named _state and its clip, looked up again when either changes.
  bool resolveState();
  // The object a curve of the clip drives, kept per hierarchy revision.
  GameObject* curveTarget(std::size_t curve, const std::string& path);

  std::string _state;
  float _time = 0;
  std::map<std::string, bool> _bools;
  const AnimatorController* _resolvedController = nullptr;  // nullptr: look _state up again
  const AnimatorState* _stateInfo = nullptr;
  const AnimationClip* _clip = nullptr;
  std::vector<GameObject*> _targets;  // per curve of _clip; nullptr: no such object
  uint64_t _targetsRevision = 0;      // hierarchy revision _targets were found at, 0: none
};

// Loader of the "animator" asset kind (content/animations/NAME.json).
std::unique_ptr<Asset> loadAnimatorController(AssetStore& store, const std::string& name);

}  // namespace cr
