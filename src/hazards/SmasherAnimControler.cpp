#include "hazards/SmasherAnimControler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

namespace {
constexpr float kScanStep = 0.01f;  // seconds between samples when scanning for the gap
}

void SmasherAnimControler::start() {
  _anim = gameObject().getComponentInChildren<Animator>();
  startRoutine(AnmationRestart());
}

Routine SmasherAnimControler::AnmationRestart() {
  if (_courutineIsRunning) co_return;
  _courutineIsRunning = true;
  _cycleStart = world().time().time;
  co_await WaitSeconds{_playDuration};
  if (!_anim) {
    log::error("SmasherAnimControler on '" + gameObject().name() + "': no Animator on it or its children");
    co_return;
  }
  _anim->setEnabled(false);
  co_await WaitSeconds{_restDuration};
  _anim->setEnabled(true);  // resumes where it stopped
  _courutineIsRunning = false;
  startRoutine(AnmationRestart());
}

float SmasherAnimControler::cycleTime() const { return float(world().time().time - _cycleStart); }

bool SmasherAnimControler::playing() const { return _anim && _anim->enabled(); }

float SmasherAnimControler::clipTimeAhead(float secondsFromNow) const {
  if (!_anim) return 0;
  float rate = _anim->speed;  // clip seconds per game second while the animation plays
  float length = 0;           // of the clip; 0: unknown, the time is not wrapped
  bool loop = false;
  if (_anim->controller) {
    const auto state = _anim->controller->states.find(_anim->currentState());
    if (state != _anim->controller->states.end()) {
      rate *= state->second.speed;
      loop = state->second.loop;
      const auto clip = _anim->controller->clips.find(state->second.clip);
      if (clip != _anim->controller->clips.end() && clip->second.length > 0) length = clip->second.length;
    }
  }
  // Game seconds of play between now and then: what is left of this cycle (of its play and its
  // rest, or of its rest), whole cycles, then the start of one.
  double played = 0, left = std::max(0.f, secondsFromNow);
  const double cycle = cycleLength(), now = cycleTime();
  if (playing()) {
    const double play = std::min(left, std::max(0.0, _playDuration - now));
    played += play;
    left -= play;
    left -= std::min(left, double(_restDuration));
  } else {
    left -= std::min(left, std::max(0.0, cycle - now));
  }
  if (left > 0 && cycle > 0) {
    const double whole = std::floor(left / cycle);
    played += whole * _playDuration;
    left -= whole * cycle;
    played += std::min(left, double(_playDuration));
  }
  double t = _anim->stateTime() + played * rate;
  if (length > 0) t = loop ? std::fmod(t, double(length)) : std::min(t, double(length));
  if (t < 0) t += length;
  return float(t);
}

bool SmasherAnimControler::blocksRoad(float secondsFromNow) const {
  const float clip = clipTimeAhead(secondsFromNow);
  return clip >= BlockedFrom && clip <= BlockedTo;
}

float SmasherAnimControler::openFor(float secondsFromNow) const {
  const float length = cycleLength();
  float open = 0;
  while (open < length && !blocksRoad(secondsFromNow + open)) open += kScanStep;
  // The last step can overshoot the cycle by a fraction of kScanStep, so the result is capped.
  return std::min(open, length);
}

float SmasherAnimControler::nextOpenIn() const {
  const float length = cycleLength();
  float wait = 0;
  while (wait < length && blocksRoad(wait)) wait += kScanStep;
  // A result of about one full cycle means that no open sample was found.
  return wait;
}

}  // namespace cr
