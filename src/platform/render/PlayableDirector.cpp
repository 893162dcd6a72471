#include "platform/render/PlayableDirector.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/CameraRig.h"

namespace cr {

void PlayableDirector::awake() { timeline.sort(); }

void PlayableDirector::start() {
  if (playOnAwake && !_playing) Play();
}

void PlayableDirector::Play() {
  timeline.sort();  // keys may have been written by code since the load
  if (!_paused) _time = 0;
  _playing = true;
  _paused = false;
  evaluate();
}

void PlayableDirector::Stop() {
  const bool was = _playing;
  _playing = false;
  _paused = false;
  _time = 0;
  if (was) release();
}

void PlayableDirector::Pause() {
  if (_playing) _paused = true;
}

void PlayableDirector::Resume() { _paused = false; }

void PlayableDirector::setGenericBinding(int track, GameObject* object) {
  if (track < 0) return;
  if (bindings.size() <= std::size_t(track)) bindings.resize(std::size_t(track) + 1, nullptr);
  bindings[std::size_t(track)] = object;
}

GameObject* PlayableDirector::binding(int track) const {
  if (track < 0 || std::size_t(track) >= bindings.size()) return nullptr;
  return bindings[std::size_t(track)];
}

void PlayableDirector::evaluate() {
  for (std::size_t i = 0; i < timeline.tracks.size(); ++i) {
    GameObject* out = binding(int(i));
    if (!out || !world().alive(out)) continue;
    const TimelineTrack& track = timeline.tracks[i];
    if (track.kind == TimelineTrackKind::Activation) {
      const bool on = track.activeAt(_time);
      if (out->activeSelf() != on) out->setActive(on);
      continue;
    }
    TimelinePose pose;
    if (!track.samplePose(_time, pose)) continue;
    if (CameraRig* rig = out->getComponent<CameraRig>()) {
      rig->direct(pose.position, pose.rotation, pose.fieldOfView);
    } else {
      out->transform().setPosition(pose.position);
      out->transform().setRotation(pose.rotation);
    }
  }
}

void PlayableDirector::update() {
  if (!_playing) return;
  if (!_paused) {
    const Time& t = world().time();
    _time += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  }
  const float end = duration();
  if (_time < end) return evaluate();
  _time = end;
  evaluate();  // the last pose is where the flight ends, even on a long frame
  _playing = false;
  release();
  finished.invoke();
}

void PlayableDirector::onDisable() { Stop(); }

void PlayableDirector::release() {
  // Shown objects go with the shot; a rig that gets no pose next frame returns to its cameras.
  for (std::size_t i = 0; i < timeline.tracks.size(); ++i) {
    GameObject* out = binding(int(i));
    if (!out || !world().alive(out)) continue;
    if (timeline.tracks[i].kind == TimelineTrackKind::Activation) {
      if (out->activeSelf()) out->setActive(false);
    } else if (CameraRig* rig = out->getComponent<CameraRig>(); rig && _time < duration()) {
      rig->cancelDirect();  // stopped early: the rig does not show a pose of this frame
    }
  }
}

}  // namespace cr
