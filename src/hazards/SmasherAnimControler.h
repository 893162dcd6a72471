#pragma once
// A smasher that works in cycles: its animation plays for _playDuration seconds, then the animator
// is switched off (the smasher stands where it is) for _restDuration seconds, and the next cycle
// switches it on again, for as long as the smasher exists. The animation resumes where it stopped:
// a cycle shorter than the clip goes on through the clip over the next cycles, so cycles need not
// move alike.
//
// A driver waiting for the gap reads the phase: the template tells in which seconds of the clip
// the moving part closes the road (BlockedFrom..BlockedTo) and the footprint it closes. The phase
// is the animator's own clip time, rolled forward through the play and rest ahead.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class Animator;

class SmasherAnimControler : public Component {
 public:
  Animator* _anim = nullptr;         // the first animator on this object or its children, before the first frame
  float _playDuration = 0;           // scene value: seconds of animation per cycle
  float _restDuration = 0;           // scene value: seconds of rest per cycle
  bool _courutineIsRunning = false;  // a cycle is in progress

  // Scene values for drivers: seconds of clip time during which the road is closed, and the closed
  // area, metres across and along the road around the smasher's origin.
  float BlockedFrom = 0;
  float BlockedTo = 0;
  Vec2 Footprint;

  void start() override;
  Routine AnmationRestart();

  // Phase, in game seconds: time since the current cycle started (its animation resumed), and
  // whether the animation is playing now.
  float cycleTime() const;
  float cycleLength() const { return _playDuration + _restDuration; }
  bool playing() const;
  // Whether the road is closed `secondsFromNow` from now, how long it then stays open (0 when
  // closed; at most one cycle), and the seconds until it is next open (0 when open now).
  bool blocksRoad(float secondsFromNow = 0) const;
  float openFor(float secondsFromNow = 0) const;
  float nextOpenIn() const;

 private:
  // The clip time the animator shows `secondsFromNow` from now (seconds into its clip).
  float clipTimeAhead(float secondsFromNow) const;
  double _cycleStart = 0;  // game time the current cycle's animation started
};

}  // namespace cr
