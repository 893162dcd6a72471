#pragma once
// Records every level run as a replay (ReplayFormat.h) while it plays: the state the run started
// from (preferences, save, world clock), each frame's real time, each physics step's inputs as the
// car controller consumed them, the taps that changed the game's state (button presses other than
// the gear lever, whose position is in the steps, and keys bound in code), a pose of the car at
// every 50 ms of the run timer (interpolated between frames) and at the finish, and the run timer
// at each checkpoint and the finish. A run fed by a replay player is recorded too (its steps pass
// through): `--replay FILE --record OUT` re-records a replay with this build's recorder.
//
// A run is one life of a level scene: it begins when the scene starts (not for a run restarted
// from a checkpoint: it has no time) and ends at the finish or when the scene goes. A finished run
// that sets a new best lap (a lower time than the level's record, or the first) is kept as the
// level's ghost, GhostFiles::path(data, level), written atomically; with recordPath set every
// finished run (and an unfinished one at finishRun) is also written there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/GameTaps.h"
#include "replay/ReplayFormat.h"
#include "vehicle/CarController.h"

namespace cr {

class Button;
class MainLevelManager;
class TimerManager;

class ReplayRecorder final : public GameTapListener, public DriveInputHook {
 public:
  static constexpr int kPoseIntervalMs = 50;

  struct Options {
    std::string gameVersion;
    // The digest of the content files the level's load read (computed by the app).
    std::function<std::string(const std::string& level)> contentDigest;
    uint64_t seed = 1;
    uint8_t adMode = 0;
    bool offline = false;
    bool keepGhosts = true;  // write a new best lap as the level's ghost
    std::string recordPath;  // also write each run here (empty: no)
  };

  explicit ReplayRecorder(Options options) : _options(std::move(options)) {}

  void sceneStarting(World& w) override;
  void beforeStarts(World& w) override;
  void afterUpdate(World& w) override;
  void sceneUnloading(World& w) override;
  void gameTap(World& w, std::string_view what) override;
  bool stepInput(CarController& car, DriveInput& input) override;

  // The run being recorded, or nullptr.
  const Replay* current() const { return _active ? &_replay : nullptr; }
  // The last run that ended (finished or not); empty before any.
  const std::optional<Replay>& lastRun() const { return _last; }
  // Ends the run now (program exit): written to recordPath when set.
  void finishRun(World& w);
  int ghostsWritten() const { return _ghostsWritten; }

 private:
  void buttonPressed(World& w, Button& b);
  void tap(World& w, std::string target);
  void endRun(World& w, bool finished);
  bool begin(World& w);
  // Adds the poses due by this frame; `last`: the run ends with this frame.
  void samplePose(World& w, bool last);

  Options _options;
  Replay _replay;
  std::optional<Replay> _last;
  bool _pending = false;  // a scene started; the run begins at its first frame
  bool _active = false;
  int64_t _frameOfLastBegin = -1;  // the world frame whose dt was recorded last
  CarController* _car = nullptr;
  TimerManager* _timer = nullptr;
  MainLevelManager* _store = nullptr;
  float _recordAtStart = 0;  // the level's best lap (s) before this run; 0 none
  std::string _lastGate;
  int32_t _nextPoseMs = 0;  // run-timer ms of the next pose
  // The car at the previous frame, to interpolate poses between frames.
  bool _hasLastFrame = false;
  double _lastFrameMs = 0;
  Vec3 _lastFramePosition;
  Quat _lastFrameRotation;
  DriveInputHook* _upstream = nullptr;  // what fed the car before the recorder (a replay player)
  int _ghostsWritten = 0;
  bool _hooked = false;  // the button observer is installed
};

}  // namespace cr
