#pragma once
// Plays a Timeline (Timeline.h) and applies each track to the scene object bound to it: track i
// drives bindings[i]; a track with no binding has no output.
//   Pose track: bound to an object with a CameraRig, the rig shows the sampled pose instead of its
//   orbit cameras (CameraRig::direct) and blends back to them when the track stops driving it;
//   bound to any other object, that object's world position and rotation are set.
//   Activation track: the bound object is shown while a clip covers the time, hidden outside.
// Time runs on game time (a paused game holds the shot), or on real time with unscaledTime. The
// outputs are applied in update, so a rig reads them in its lateUpdate of the same frame. When the
// time reaches the timeline's duration the last pose is applied, the director stops and `finished`
// is invoked once; Stop() or hiding the director's object stops it without that event.
//
// Scene fields of "PlayableDirector": "timeline", "bindings", "playOnAwake", "unscaledTime",
// "finished" (bindings to call at the end). Methods: "Play", "Stop", "Pause", "Resume".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Timeline.h"

namespace cr {

class PlayableDirector : public Component {
 public:
  Timeline timeline;
  std::vector<GameObject*> bindings;  // output object of each track, by track index
  bool playOnAwake = false;           // starts playing before its first frame
  bool unscaledTime = false;          // advance on real seconds instead of game seconds
  Event finished;                     // called once when the time reaches the end

  // From the start (or from where Pause held it); applies the first pose at once.
  void Play();
  // Back to time 0 and no output; the rig returns to its cameras.
  void Stop();
  void Pause();
  void Resume();

  bool playing() const { return _playing; }
  bool paused() const { return _paused; }
  float time() const { return _time; }  // s from the timeline's start
  float duration() const { return timeline.duration(); }

  // Binds track index to object (grows the bindings as needed); negative indices are ignored.
  void setGenericBinding(int track, GameObject* object);
  GameObject* binding(int track) const;
  // Applies every track at the current time to its binding.
  void evaluate();

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  void release();
  bool _playing = false;
  bool _paused = false;
  float _time = 0;
};

}  // namespace cr
