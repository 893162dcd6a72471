#pragma once
// The ghost in a level: a translucent copy of the player's car (its meshes, materials at 35 %
// opacity, no colliders, no shadows) driving the pose track of the level's ghost replay on the run
// timer, so the two cars race the same clock. The preference "GhostMode" picks the replay: 0 none,
// 1 the player's best run (GhostFiles::playerGhostPath; the default), 2 the shipped medal run
// (GhostFiles::medalGhostPath). At each checkpoint and at the finish the split to the ghost shows
// for two real seconds under the lap time: "-0.42" in green when the player is ahead, "+1.08" in
// red when behind (level with it: green). A run restarted from a checkpoint has no time: it gets no ghost. The ghost
// starts with the run timer and stands still at its own finish.
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "replay/ReplayFormat.h"

namespace cr {

class GameObject;
class MainLevelManager;
class Text;
class TimerManager;

class GhostRacer final : public WorldSystem {
 public:
  static constexpr float kOpacity = 0.35f;
  static constexpr double kSplitSeconds = 2.0;  // real seconds a split stays up
  static constexpr Color kAhead{0.25f, 0.9f, 0.35f, 1};
  static constexpr Color kBehind{0.95f, 0.3f, 0.25f, 1};

  // "-0.42" / "+1.08": the player's time minus the ghost's, in seconds rounded to the hundredth
  // ("+0.00" when level).
  static std::string splitText(int playerMs, int ghostMs);

  void sceneStarting(World& w) override;
  void beforeStarts(World& w) override;
  void afterUpdate(World& w) override;

  // The next start of replay.level races this replay (a board entry fetched from a server),
  // whatever "GhostMode" says; dropped when another scene starts first.
  void raceNext(Replay replay) { _next = std::move(replay); }
  bool hasNextRace() const { return _next.has_value(); }

  // What the level shows (tests, screenshots).
  GameObject* ghost() const { return _ghost; }
  Text* splitLabel() const { return _label; }
  const Replay* replay() const { return _replay ? &*_replay : nullptr; }

 private:
  bool build(World& w);
  void showSplit(World& w, const std::string& gate, int playerMs);

  bool _pending = false;
  std::optional<Replay> _next;  // raceNext
  std::optional<Replay> _replay;
  GameObject* _ghost = nullptr;
  GameObject* _canvas = nullptr;
  Text* _label = nullptr;
  TimerManager* _timer = nullptr;
  MainLevelManager* _store = nullptr;
  std::string _lastGate;
  bool _finishShown = false;
  double _labelUntil = 0;  // unscaled time the split hides at
};

}  // namespace cr
