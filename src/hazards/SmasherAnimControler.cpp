/*
 * Runs a coroutine that alternates animation and rest, and predicts from the same two durations
 * when the road is closed. Each cycle stamps its start time; the queries turn the time since then
 * into a clip time and compare it with the blocked window.
 */
#include "hazards/SmasherAnimControler.h"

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
  // A call made while a cycle is in progress ends at once, so two cycles never interleave.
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
  _anim->setEnabled(true);
  if (!_anim->currentState().empty()) _anim->Play(_anim->currentState());
  // Must be cleared before the next routine starts, or that one would return at its guard and the
  // cycles would end.
  _courutineIsRunning = false;
  startRoutine(AnmationRestart());
}

float SmasherAnimControler::cycleTime() const { return float(world().time().time - _cycleStart); }

bool SmasherAnimControler::playing() const { return _anim && _anim->enabled(); }

// The clip time shown `cycleSeconds` into a cycle: it runs while the animation plays and holds
// during the rest; a looping clip wraps.
float SmasherAnimControler::clipTimeAt(float cycleSeconds) const {
  if (!_anim) return 0;
  // The cap holds the pose during the rest: with 2 s of play and 1 s of rest, 2.5 s into the cycle
  // still counts as 2 s played.
  const float played = std::min(cycleSeconds, _playDuration) * _anim->speed;
  if (!_anim->controller) return played;
  const auto state = _anim->controller->states.find(_anim->currentState());
  if (state == _anim->controller->states.end()) return played;
  const auto clip = _anim->controller->clips.find(state->second.clip);
  if (clip == _anim->controller->clips.end() || !(clip->second.length > 0)) return played;
  const float t = played * state->second.speed;
  return state->second.loop ? std::fmod(t, clip->second.length) : std::min(t, clip->second.length);
}

bool SmasherAnimControler::blocksRoad(float secondsFromNow) const {
  const float length = cycleLength();
  float at = cycleTime() + secondsFromNow;
  // Wraps into one cycle: 2.5 s into a 3 s cycle, asking 1 s ahead gives 0.5. A zero length is
  // skipped because fmod would return NaN.
  if (length > 0) at = std::fmod(at, length);
  const float clip = clipTimeAt(at);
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
