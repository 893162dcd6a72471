#include "replay/ReplayRecorder.h"

#include <cmath>

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/TimerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveCodec.h"
#include "progress/SaveSystem.h"
#include "replay/GhostFiles.h"
#include "replay/ReplayTargets.h"
#include "vehicle/GearBoxManager.h"

namespace cr {

void ReplayRecorder::sceneStarting(World& w) {
  if (_active) endRun(w, false);
  if (!_hooked) {
    if (auto* events = w.system<EventSystem>()) {
      events->onButtonPressed = [this, &w](Button& b) { buttonPressed(w, b); };
      _hooked = true;
    }
  }
  // The state the new scene's components will find when they wake: taken now, before any runs.
  _replay = Replay{};
  _replay.level = w.activeSceneName();
  _replay.gameVersion = _options.gameVersion;
  _replay.seed = _options.seed;
  _replay.adMode = _options.adMode;
  _replay.offline = _options.offline;
  const Time& t = w.time();
  _replay.fixedStep = t.fixedDeltaTime;
  _replay.clock = {t.timeScale, t.maximumDeltaTime,   t.time,      t.unscaledTime,
                   t.fixedTime, w.fixedAccumulator(), t.frameCount};
  if (auto* prefs = dynamic_cast<MemoryPreferences*>(w.services().prefs))
    _replay.prefs = encodePreferences(prefs->values());
  else _replay.prefs = encodePreferences({});
  _store = nullptr;
  if (GameObject* g = w.find(names::MainLevelManager)) _store = g->getComponent<MainLevelManager>();
  if (_store) {
    auto bytes = encodePlayerData(_store->toPlayerData());
    _replay.save.assign(bytes.begin(), bytes.end());
  } else if (auto file = readFile(SaveSystem::savePath(w.services().dataDir), SaveSystem::kMaxFileBytes)) {
    _replay.save = std::move(*file);
  }
  _pending = true;
}

bool ReplayRecorder::begin(World& w) {
  _pending = false;
  GameObject* player = w.find(names::Player);
  _car = player ? player->getComponentInChildren<CarController>() : nullptr;
  GameObject* tm = w.find(names::TimerManager);
  _timer = tm ? tm->getComponent<TimerManager>() : nullptr;
  if (!_store)
    if (GameObject* g = w.find(names::MainLevelManager)) _store = g->getComponent<MainLevelManager>();
  if (!_car || !_timer || !_store) return false;  // not a level
  if (_store->CheckpointUsed) return false;       // a checkpoint run has no time to keep
  _recordAtStart = 0;
  GameObject* sm = w.find(names::SceneManager);
  if (auto* scene = sm ? sm->getComponent<ActualScene>() : nullptr)
    if (RefArray<float>* records = _store->recordsOf(scene->LevelDifficulty))
      if (records->inRange(scene->SceneNumber)) _recordAtStart = records->get(scene->SceneNumber);
  // A run being replayed (re-recording a replay) keeps its feeder; the steps it feeds are recorded.
  _upstream = _car->inputHook == this ? nullptr : _car->inputHook;
  _car->inputHook = this;
  _lastGate = _store->LastCheckpointName;
  _nextPoseMs = 0;
  _hasLastFrame = false;
  _active = true;
  return true;
}

void ReplayRecorder::beforeStarts(World& w) {
  if (_pending && !begin(w)) return;
  if (!_active) return;
  if (_replay.frameDts.size() >= kMaxReplayFrames) return endRun(w, false);
  _replay.frameDts.push_back(w.time().unscaledDeltaTime);
  _frameOfLastBegin = w.time().frameCount;
}

void ReplayRecorder::tap(World& w, std::string target) {
  if (!_active && !_pending) return;
  ReplayTap t;
  // Before this frame's time is recorded the tap came with the pointer events at the frame's
  // start; after it, from a component's update.
  const bool sameFrame = _frameOfLastBegin == w.time().frameCount && !_replay.frameDts.empty();
  t.frame = uint32_t(sameFrame ? _replay.frameDts.size() - 1 : _replay.frameDts.size());
  t.phase = sameFrame ? 1 : 0;
  t.target = std::move(target);
  if (_replay.taps.size() < 100000) _replay.taps.push_back(std::move(t));
}

void ReplayRecorder::buttonPressed(World& w, Button& b) {
  if (!_active && !_pending) return;
  // The gear lever's position is part of every step; its presses are not taps to repeat.
  if (b.gameObject().getComponent<GearBoxManager>()) return;
  tap(w, buttonTarget(w, b));
}

void ReplayRecorder::gameTap(World& w, std::string_view what) { tap(w, std::string(what)); }

bool ReplayRecorder::stepInput(CarController& car, DriveInput& in) {
  const bool fed = _upstream && _upstream->stepInput(car, in);
  if (!_active || &car != _car) return fed;
  if (_replay.steps.size() < kMaxReplaySteps)
    _replay.steps.push_back({in.steer, in.acceleration, in.brake, in.forward});
  return fed;
}

void ReplayRecorder::samplePose(World&, bool last) {
  const double ms = double(_timer->Timer) * 1000.0;
  const Transform& tr = _car->gameObject().transform();
  const Vec3 position = tr.position();
  const Quat rotation = tr.rotation();
  if (!_replay.poses.empty() && std::lround(ms) < _replay.poses.back().ms) {
    // The run timer started again (the intro's end resets it): the track starts with it.
    _replay.poses.clear();
    _replay.splits.clear();
    _hasLastFrame = false;
  }
  if (_replay.poses.empty()) {
    _replay.poses.push_back(quantisedPose(int32_t(std::lround(ms)), position, rotation));
    _nextPoseMs = _replay.poses.back().ms + kPoseIntervalMs;
  } else if (_hasLastFrame) {
    // Poses fall on every kPoseIntervalMs of the run timer, whatever the frame times: the car's
    // pose there is interpolated between the frames around it. Regular poses make the position
    // and rotation columns smooth (small second differences) and their times one repeated delta.
    // The invariant _nextPoseMs > _lastFrameMs keeps the division away from zero.
    for (; _nextPoseMs <= ms; _nextPoseMs += kPoseIntervalMs) {
      const float t = float((_nextPoseMs - _lastFrameMs) / (ms - _lastFrameMs));
      const Quat& a = _lastFrameRotation;
      const float dot = a.w * rotation.w + a.x * rotation.x + a.y * rotation.y + a.z * rotation.z;
      const float sign = dot < 0 ? -1.f : 1.f;  // the shorter arc
      Quat r{a.w + (sign * rotation.w - a.w) * t, a.x + (sign * rotation.x - a.x) * t,
             a.y + (sign * rotation.y - a.y) * t, a.z + (sign * rotation.z - a.z) * t};
      _replay.poses.push_back(quantisedPose(_nextPoseMs, lerp(_lastFramePosition, position, t), r));
    }
  }
  // The finish gets the pose the car stopped in, so a ghost ends where the run ended.
  if (last && std::lround(ms) > _replay.poses.back().ms)
    _replay.poses.push_back(quantisedPose(int32_t(std::lround(ms)), position, rotation));
  _lastFrameMs = ms;
  _lastFramePosition = position;
  _lastFrameRotation = rotation;
  _hasLastFrame = true;
}

void ReplayRecorder::afterUpdate(World& w) {
  if (!_active) return;
  if (!w.alive(&_car->gameObject()) || !w.alive(&_timer->gameObject())) return endRun(w, false);
  samplePose(w, _timer->IsFinished);
  const int32_t ms = int32_t(std::floor(_timer->Timer * 1000.f));
  if (_store->LastCheckpointName != _lastGate) {
    _lastGate = _store->LastCheckpointName;
    if (!_lastGate.empty()) _replay.splits.push_back({_lastGate, ms});
  }
  if (_timer->IsFinished) {
    _replay.lapMs = _store->CheckpointUsed ? -1 : int32_t(std::floor(_timer->LapTime * 1000.f));
    if (_replay.lapMs >= 0) _replay.splits.push_back({"finish", _replay.lapMs});
    endRun(w, true);
  }
}

void ReplayRecorder::sceneUnloading(World& w) {
  if (_active) endRun(w, false);
}

void ReplayRecorder::finishRun(World& w) {
  if (_active) endRun(w, false);
}

void ReplayRecorder::endRun(World& w, bool finished) {
  _active = false;
  _pending = false;
  if (_car && w.alive(&_car->gameObject()) && _car->inputHook == this) _car->inputHook = _upstream;
  _upstream = nullptr;
  if (_options.contentDigest) _replay.contentDigest = _options.contentDigest(_replay.level);
  if (!finished) _replay.lapMs = -1;
  const float lap = float(_replay.lapMs) / 1000.f;  // as the lap label cuts it
  const bool best = finished && _replay.lapMs >= 0 && (_recordAtStart <= 0 || lap < _recordAtStart);
  if (best && _options.keepGhosts && !w.services().dataDir.empty())
    if (GhostFiles::write(GhostFiles::playerGhostPath(w.services().dataDir, _replay.level), _replay)) ++_ghostsWritten;
  if (!_options.recordPath.empty()) GhostFiles::write(_options.recordPath, _replay);
  _last = std::move(_replay);
  _replay = Replay{};
  _car = nullptr;
  _timer = nullptr;
}

}  // namespace cr
