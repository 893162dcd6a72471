/*
 * Feeds a recorded run back into a world. beforeStarts opens each frame and runs its phase 0 taps,
 * stepInput hands out one recorded sample per physics step, and afterUpdate runs the phase 1 taps.
 * Frame, step and tap cursors only move forward until rewind resets them.
 */
#include "replay/ReplayPlayer.h"

#include "game/ObjectNames.h"
#include "menus/UIPanelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiWidgets.h"
#include "replay/ReplayTargets.h"
#include "vehicle/GearBoxManager.h"

namespace cr {

// Only peeks: beforeStarts advances _frame, so asking twice gives the same time. From _frame -1
// the first answer is frameDts[0].
bool ReplayPlayer::nextFrame(float& dt) const {
  const std::size_t next = std::size_t(_frame + 1);
  if (next >= _replay.frameDts.size()) return false;
  dt = _replay.frameDts[next];
  return true;
}

void ReplayPlayer::rewind() {
  _frame = -1;
  _step = 0;
  _tap = 0;
  _car = nullptr;
  _divergence.clear();
}

// Keeps the first reason, since later mismatches may just follow from it.
void ReplayPlayer::diverge(const std::string& why) {
  if (_divergence.empty()) _divergence = why;
}

void ReplayPlayer::beforeStarts(World& w) {
  ++_frame;
  // The hook is set only on a newly found car; setting it every frame would push out a recorder
  // that had chained itself in front.
  if (!_car || !w.alive(&_car->gameObject())) {
    GameObject* player = w.find(names::Player);
    _car = player ? player->getComponentInChildren<CarController>() : nullptr;
    if (_car) _car->inputHook = this;
  }
  runTaps(w, 0);
}

void ReplayPlayer::afterUpdate(World& w) { runTaps(w, 1); }

void ReplayPlayer::runTaps(World& w, uint8_t phase) {
  // Taps are in frame order; within a frame phase 0 ones come before phase 1 ones.
  std::size_t i = _tap;
  for (; i < _replay.taps.size() && int(_replay.taps[i].frame) == _frame; ++i) {
    const ReplayTap& t = _replay.taps[i];
    if (t.phase != phase) {
      if (phase == 0) break;
      continue;
    }
    if (t.target == "key:pause") {
      GameObject* g = w.find(names::UIPanelManager);
      if (auto* panels = g ? g->getComponent<UIPanelManager>() : nullptr) panels->PauseKey();
      else diverge("frame " + std::to_string(_frame) + ": no panel manager for the pause key");
    } else if (Button* b = findButtonTarget(w, t.target)) {
      b->press();
    } else {
      diverge("frame " + std::to_string(_frame) + ": " + t.target + " is not on screen");
    }
    _tap = i + 1;
  }
  // The loop above stops at a tap of another frame, so one left behind would block all later taps
  // unless passed over here.
  while (_tap < _replay.taps.size() && int(_replay.taps[_tap].frame) < _frame) {
    diverge("frame " + std::to_string(_replay.taps[_tap].frame) + ": tap " + _replay.taps[_tap].target + " was missed");
    ++_tap;
  }
}

bool ReplayPlayer::stepInput(CarController& car, DriveInput& in) {
  if (&car != _car) return false;
  if (_step >= _replay.steps.size()) {
    diverge("more physics steps than were recorded");
    in = DriveInput{};
    return true;
  }
  const DriveSample& d = _replay.steps[_step++];
  in.steer = d.steer;
  in.acceleration = d.acceleration;
  in.brake = d.brake;
  in.forward = d.forward;
  // Lever presses are not recorded as taps, so the lever is switched here when it disagrees with
  // the step.
  if (GameObject* g = car.world().find(names::GearBoxManager))
    if (auto* gear = g->getComponent<GearBoxManager>(); gear && gear->DrivingForward != d.forward) gear->GearChanger();
  return true;
}

}  // namespace cr
