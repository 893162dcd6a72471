#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/ObjectNames.h"
#include "hazards/BallordOneHitColl.h"
#include "hazards/ObstacleRotator.h"
#include "hazards/ObstacleRotatorZ.h"
#include "hazards/SmasherAnimControler.h"
#include "level/CoinNewCollision.h"
#include "level/RacingLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarController.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/RunReporter.h"
#include "vehicle/SteeringWheel.h"

namespace cr {

namespace {
constexpr int kAutopilotFinger = -8;       // pointer id no real touch or the keyboard's finger uses
constexpr int kTipFinger = -9;             // the finger that taps a tutorial tip's button
constexpr float kFingerRadius = 120;       // pixels from the wheel's centre
constexpr float kPressRadius = 100;        // a touch lands here and slides out to kFingerRadius, past
                                           // the 10 px a touch moves before it counts as a drag
constexpr float kStopped = 0.05f;          // m/s counted as standing still
constexpr float kShiftPause = 0.3f;        // s between a gear change and the next pedal press
constexpr float kCheckEvery = 1.0f;        // s between progress checks
constexpr float kMinProgress = 0.05f;      // m per check below which the car counts as stuck
constexpr float kReverseDistance = 0.35f;  // m backed out per recovery
constexpr float kReverseTime = 1.2f;       // s of reversing at most
constexpr float kResumeTime = 0.6f;        // s of gentle driving after a recovery
constexpr float kResumeSpeed = 1.0f;       // m/s during those
constexpr float kCorridorStep = 0.5f;      // m between the line's points inside the corridor
constexpr float kProbeHeight = 0.04f;      // m above the floor the corridor is probed
constexpr float kProbeReach = 1.5f;        // m across the line a probe looks
constexpr float kCorridorMargin = 0.3f;    // m from a wall to the car's centre: half its width and room
constexpr float kMaxOffset = 0.8f;         // m the line leaves the authored one at most
constexpr float kHazardStraight = 2.0f;    // m of line either side of a hazard kept on the authored line
constexpr float kStartStraight = 1.0f;     // m from the start kept on it (the car stands there)
constexpr float kSideProbe = 0.3f;         // m between the samples a sideways move's bend is read from
constexpr float kCoinIn = 3.5f;            // m of line over which the aim point moves across to the coin
constexpr float kCoinHold = 1.2f;          // m before the coin from which it is held on the coin's side
constexpr float kCoinPast = 0.3f;          // m past the coin it is held there
constexpr float kCoinOut = 2.5f;           // m over which it moves back to the line
constexpr float kCoinClear = 0.6f;         // m of line kept straight on each side of a hazard (oil is driven over)

float wrap180(float a) {
  a = std::fmod(a + 180.f, 360.f);
  if (a < 0) a += 360.f;
  return a - 180.f;
}
float headingOf(Vec3 f) { return std::atan2(f.x, f.z) * kRad2Deg; }

// Where the hazards a line must not wander near stand: barriers, propellers, smashers and one-hit
// bollards (flattening bollards and oil are driven over).
std::vector<Vec3> hazardSpots(World& w) {
  std::vector<Vec3> out;
  for (auto* h : w.findObjectsOfType<BallordOneHitColl>()) out.push_back(h->transform().position());
  for (auto* h : w.findObjectsOfType<ObstacleRotator>()) out.push_back(h->transform().position());
  for (auto* h : w.findObjectsOfType<ObstacleRotatorZ>()) out.push_back(h->transform().position());
  for (auto* h : w.findObjectsOfType<SmasherAnimControler>()) out.push_back(h->transform().position());
  return out;
}
}  // namespace

void Autopilot::useStyle(int style) {
  // 0: the authored line, cornering at the tyres' measured limit; 1 and 2 straighten the line
  // inside the walls and corner harder still (2 also brakes harder). Each is a lap some levels
  // give their best to; tools/sweep.py rates the medals by the best of them.
  static constexpr struct {
    float lateral, brake;
    bool corridor;
  } kStyles[] = {{10, 4, false}, {12, 4, true}, {12, 6, true}};
  const auto& st = kStyles[std::clamp(style, 0, kStyleCount - 1)];
  LateralAccel = st.lateral, BrakeDecel = st.brake, UseCorridor = st.corridor;
}

void Autopilot::start() { bind(); }

bool Autopilot::bind() {
  if (_car && _wheel && _gear && !_path.empty()) return true;
  if (!_car) _car = gameObject().getComponentInChildren<CarController>();
  if (!_car || !_car->rb) return false;
  if (!_wheel && _car->SteeringWheel) _wheel = _car->SteeringWheel->getComponent<SteeringWheel>();
  if (!_gear)
    if (GameObject* g = world().find(names::GearBoxManager)) _gear = g->getComponent<GearBoxManager>();
  if (_path.empty()) {
    auto* line = world().findObjectOfType<RacingLine>();
    if (!line) return false;
    RacingPathLimits limits;
    limits.lateralAccel = LateralAccel;
    limits.brakeDecel = BrakeDecel;
    _limits = limits;
    _path = RacingPath(line->Points, limits);
    if (_path.empty()) {
      // bind() runs every frame until it succeeds: a short line is said once.
      if (!_reportedShortLine)
        log::error("Autopilot: the racing line on '" + line->gameObject().name() + "' has fewer than two points");
      _reportedShortLine = true;
      return false;
    }
    if (UseCorridor) _path = RacingPath(lineInCorridor(), limits);
    // Axle geometry in the car's frame, from the wheels' hardpoints.
    if (_car->axleInfos.size() >= 2 && _car->axleInfos[0].leftWheel && _car->axleInfos.back().leftWheel) {
      const Transform& t = _car->transform();
      Quat inv = t.rotation().inverse();
      float front = (inv * (_car->axleInfos[0].leftWheel->transform().position() - t.position())).z;
      float rear = (inv * (_car->axleInfos.back().leftWheel->transform().position() - t.position())).z;
      _wheelbase = std::max(0.05f, front - rear);
      _rearOffset = rear;
    }
    _hazards.scan(world(), _path);
    if (GameObject* coin = world().find(names::CoinNew); coin && coin->activeInHierarchy()) planCoin(*coin);
    // The car may start anywhere on the line (a checkpoint restart): search all of it once.
    _s = _path.project(_car->transform().position(), 0, 0, _path.length());
    _checkS = _s;
  }
  return _wheel && _gear;
}

bool Autopilot::closeTip() {
  // The no-network notice of a due interstitial stops the game the same way; its button shows
  // a little after the notice.
  GameObject* button = world().find(names::TutorialCloseButton);
  if (!button) button = world().find(names::AdNoWebConfirmButton);
  if (!button) {
    _tipShownFor = 0;
    return false;
  }
  if (_tipShownFor == 0) {
    // The tip hid the controls, and the hidden wheel let go of the pedals: the fingers lift too.
    releaseWheel();
    if (_throttle && touchListener) touchListener("accelerator up", {});
    if (_brake && touchListener) touchListener("brake up", {});
    _throttle = _brake = false;
  }
  _tipShownFor += world().time().unscaledDeltaTime;
  if (_tipShownFor < TipReadTime) return true;
  _tipShownFor = 0;
  // A tap through the input queue, as a finger's: it lands at the start of the next frame, the
  // frame the tip's time scale is lifted in.
  if (auto* rt = button->getComponent<RectTransform>()) {
    const Vec2 at = rt->screenRect().center();
    world().input().push(InputEvent{InputEvent::Kind::TouchDown, kTipFinger, at, ""});
    world().input().push(InputEvent{InputEvent::Kind::TouchUp, kTipFinger, at, ""});
  }
  if (touchListener) touchListener("tip close", {});
  return true;
}

void Autopilot::update() {
  if (closeTip()) return;
  if (!bind()) return;
  const float dt = world().time().deltaTime;
  const Transform& t = _car->transform();
  const float v = dot(_car->rb->velocity(), t.forward());
  Vec3 rear = t.position() + t.forward() * _rearOffset;
  _s = _path.project(rear, _s, 1.f, 1.f + 0.1f + std::fabs(v) * std::max(dt, 0.02f) * 4);
  _modeTime += dt;
  if (_mode != Mode::Done && _s >= _path.length() - 0.05f) {
    _mode = Mode::Done;
    _modeTime = 0;
  }
  switch (_mode) {
    case Mode::Drive: drive(dt, v); break;
    case Mode::Done:
      setPedals(false, true);
      steerTo(0, dt);
      break;
    default: recover(dt, v); break;
  }
}

std::vector<Vec3> Autopilot::lineInCorridor() const {
  // The room beside the authored line, probed with rays across it just above the floor (so
  // skirting, narrow passages and props in the road all count), less the car's half width and a
  // margin; none near a hazard, whose timing and detours are planned on the authored line.
  const float spacing = kCorridorStep;
  const std::size_t n = std::size_t(_path.length() / spacing) + 1;
  std::vector<float> room[2];
  for (int side = 0; side < 2; ++side) room[side].assign(n, 0.f);
  for (std::size_t i = 0; i < n; ++i) {
    const float s = float(i) * spacing;
    Vec3 p = _path.pointAt(s);
    RaycastHit hit;
    float floorY = Physics::raycast(world(), {p.x, p.y + 1.f, p.z}, {0, -1, 0}, 2.f, hit) ? hit.point.y : 0.f;
    Vec3 o{p.x, floorY + kProbeHeight, p.z};
    for (int side = 0; side < 2; ++side) {
      Vec3 dir = _path.rightAt(s) * (side == 0 ? -1.f : 1.f);
      float d = Physics::raycast(world(), o, dir, kProbeReach, hit) ? hit.distance : kProbeReach;
      room[side][i] = std::clamp(d - kCorridorMargin, 0.f, kMaxOffset);
    }
  }
  // A wall that starts between two probes counts at both.
  for (int side = 0; side < 2; ++side) {
    std::vector<float> r = room[side];
    for (std::size_t i = 0; i < n; ++i)
      room[side][i] = std::min({r[i], r[i > 0 ? i - 1 : i], r[i + 1 < n ? i + 1 : i]});
  }
  for (Vec3 h : hazardSpots(world())) {
    float sh = _path.project(h, 0, 0, _path.length());
    if (distance(Vec3{h.x, 0, h.z}, _path.pointAt(sh)) > 1.5f) continue;
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(float(i) * spacing - sh) < kHazardStraight) room[0][i] = room[1][i] = 0;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (float(i) * spacing < kStartStraight) room[0][i] = room[1][i] = 0;
  return _path.smoothedInside(spacing, room[0], room[1]);
}

void Autopilot::planCoin(GameObject& coin) {
  Vec3 c = coin.transform().position();
  _coinS = _path.project(c, 0, 0, _path.length());
  Vec3 tan = _path.tangentAt(_coinS), d = c - _path.pointAt(_coinS);
  _coinSide = d.x * tan.z - d.z * tan.x;  // right of the line is (tan.z, 0, -tan.x)
  // The detour keeps clear of every hazard near the line: it starts after the last one before
  // the coin and ends before the next one, or is not taken at all.
  const std::vector<Vec3> hazards = hazardSpots(world());
  _coinFrom = _coinS - kCoinHold - kCoinIn;
  _coinTo = _coinS + kCoinPast + kCoinOut;
  for (Vec3 h : hazards) {
    float sh = _path.project(h, _coinS, 8.f, 8.f);
    if (distance(Vec3{h.x, 0, h.z}, _path.pointAt(sh)) > 1.5f) continue;  // another leg of the course
    if (sh <= _coinS) _coinFrom = std::max(_coinFrom, sh + kCoinClear);
    else _coinTo = std::min(_coinTo, sh - kCoinClear);
  }
  if (_coinFrom > _coinS - 0.6f || _coinTo < _coinS + 0.5f) return;  // no room to swing out
  _coin = &coin;
  _coinRevision = 0;
}

float Autopilot::coinSideAt(float s) const {
  if (!_coin) return 0;
  if (_coinRevision != world().hierarchyRevision()) {
    _coinOut = world().alive(_coin) && _coin->activeInHierarchy();
    _coinCollision = _coinOut ? _coin->getComponent<CoinNewCollision>() : nullptr;
    _coinRevision = world().hierarchyRevision();
  }
  if (!_coinOut) return 0;
  if (_coinCollision && _coinCollision->CollectedThisTime) return 0;
  // Across over kCoinIn metres, on the coin's side from kCoinHold before it to just past it, back
  // over kCoinOut: gentle enough to take at full speed on the straight the coin stands on.
  // (shortened where a hazard stands close).
  auto ease = [](float x) { return 0.5f - 0.5f * std::cos(std::clamp(x, 0.f, 1.f) * kPi); };
  const float hold = std::min(kCoinHold, 0.5f * (_coinS - _coinFrom)),
              past = std::min(kCoinPast, 0.5f * (_coinTo - _coinS));
  const float in0 = _coinFrom, in1 = _coinS - hold, out0 = _coinS + past, out1 = _coinTo;
  float w = s < in1 ? ease((s - in0) / (in1 - in0)) : s < out0 ? 1.f : 1.f - ease((s - out0) / (out1 - out0));
  return _coinSide * w;
}

float Autopilot::pursuit(Vec3 p) const {
  const Transform& t = _car->transform();
  Vec3 rear = t.position() + t.forward() * _rearOffset;
  Vec3 d = p - rear;
  Vec3 f = t.forward(), r = t.right();
  float x = d.x * f.x + d.z * f.z;
  float y = d.x * r.x + d.z * r.z;  // to the right
  float dd = x * x + y * y;
  if (dd < 1e-6f) return 0;
  if (x <= 0) return y >= 0 ? 90.f : -90.f;  // behind: full lock toward it
  float curvature = 2.f * y / dd;
  return std::atan(_wheelbase * curvature) * kRad2Deg;
}

void Autopilot::drive(float dt, float v) {
  float ld = std::clamp(LookAheadMin + LookAheadTime * std::max(0.f, v), LookAheadMin, LookAheadMax);
  // The aim point keeps to the line, or beside it where a hazard is passed on its far side.
  const float aimS = _s + ld;
  const Vec3 tan = _path.tangentAt(aimS);
  const float side = _hazards.lateralAt(aimS) + coinSideAt(aimS);
  float steer = pursuit(_path.pointAt(aimS) + Vec3{tan.z, 0, -tan.x} * side);
  float lock = std::max(1.f, _car->MaxSteeringAngle);
  steerTo(std::clamp(steer / lock, -1.f, 1.f) * _wheel->MaxSteerAngle, dt);

  float target = std::min(_path.speedAt(_s), _path.speedAt(_s + std::max(0.3f, v * SpeedPreview)));
  // A sideways move off the line (past a barrier, to the coin) bends the car's path more than the
  // line's own profile knows: slow for the sharpest stretch of it within braking reach.
  auto sideAt = [&](float x) { return _hazards.lateralAt(x) + coinSideAt(x); };
  float bend = 0;
  // The offset ahead of one probe is the one at the next (x + kSideProbe is the loop's own step).
  float here = sideAt(_s);
  for (float x = _s; x <= _s + std::max(1.f, v * v / (2 * _limits.brakeDecel) + 0.5f); x += kSideProbe) {
    const float ahead = sideAt(x + kSideProbe);
    bend = std::max(bend, std::fabs(ahead - 2 * here + sideAt(x - kSideProbe)) / (kSideProbe * kSideProbe));
    here = ahead;
  }
  if (bend > 1e-3f) target = std::min(target, std::sqrt(_limits.lateralAccel / bend));
  if (_resumeTime > 0) {
    _resumeTime -= dt;
    target = std::min(target, kResumeSpeed);
  }
  // Nose and tail from the rear axle, for the hazards' zones: the body is about 0.3 m long.
  const float nose = 0.15f - _rearOffset, tail = std::max(0.f, 0.15f + _rearOffset);
  const RacingPathLimits& plan = _limits;
  float cap = _hazards.speedCap(_s, v, nose, tail, plan.brakeDecel, plan.driveAccel);
  target = std::min(target, cap);
  // Held for a hazard the car brakes as soon as it is above its stopping curve.
  const float over = _hazards.holding() ? 0.05f : 0.35f;
  if (v < target - 0.1f) setPedals(true, false);
  else if (v > target + over) setPedals(false, true);
  else setPedals(false, false);

  // Stuck: no progress while trying, or slow and pointing well away from the line.
  float err = wrap180(headingOf(_car->transform().forward()) - headingOf(_path.tangentAt(_s)));
  _wrongWayTime = (std::fabs(err) > 100.f && std::fabs(v) < 0.3f) ? _wrongWayTime + dt : 0.f;
  _checkTime += dt;
  bool noProgress = false;
  if (_checkTime >= kCheckEvery) {
    noProgress = _throttle && _s - _checkS < kMinProgress;
    _checkTime = 0;
    _checkS = _s;
  }
  // Waiting for a gap is not being stuck, nor is standing while the pedals are hidden (the intro
  // flight): the next check starts afresh.
  if (_hazards.holding() || !world().find(names::Accelerator)) {
    noProgress = false;
    _checkTime = 0;
    _checkS = _s;
  }
  if (noProgress || _wrongWayTime >= 1.f || (_car->IsStuck && !_hazards.holding())) {
    // The nose has to turn toward the line; backing up with the wheel the other way does that.
    float need = steer != 0 ? steer : err;
    float sign = need > 0 ? -1.f : 1.f;
    if (_recoveries > 0 && _modeTime < 4.f) sign = -_reverseSteer;  // the last try did not do it
    _reverseSteer = sign;
    ++_recoveries;
    // Three tries within 10 s of game time at one place: say so once, for tools proving a level.
    double now = world().time().time;
    if (_recoveries >= 3 && now - _recoveryAt[(_recoveries - 3) % 3] < 10.0 && !_reportedStuck) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "Autopilot: no way on at %.1f m of %.1f m after 3 tries in 10 s", _s,
                    _path.length());
      log::warning(buf);
      _reportedStuck = true;
    }
    _recoveryAt[(_recoveries - 1) % 3] = now;
    RunReporter::post(world(), "recovery",
                      {{"at", _s},
                       {"why", noProgress             ? "no progress"
                               : _wrongWayTime >= 1.f ? "wrong way"
                                                      : "stuck"}});
    _mode = Mode::StopToReverse;
    _modeTime = 0;
    _wrongWayTime = 0;
  }
}

void Autopilot::recover(float dt, float v) {
  switch (_mode) {
    case Mode::StopToReverse:
      setPedals(false, true);
      if (std::fabs(v) < kStopped && _modeTime > 0.2f) {
        setPedals(false, false);
        shift(false);
        _reverseFrom = _car->transform().position();
        _mode = Mode::Reverse;
        _modeTime = 0;
      }
      break;
    case Mode::Reverse: {
      steerTo(_reverseSteer * _wheel->MaxSteerAngle, dt);
      if (_modeTime >= kShiftPause) setPedals(true, false);
      float err = wrap180(headingOf(_car->transform().forward()) - headingOf(_path.tangentAt(_s)));
      bool aligned = _modeTime > 0.5f && std::fabs(err) < 30.f;
      if (distance(_car->transform().position(), _reverseFrom) > kReverseDistance ||
          _modeTime > kReverseTime + kShiftPause || aligned) {
        _mode = Mode::StopToDrive;
        _modeTime = 0;
      }
      break;
    }
    case Mode::StopToDrive:
      setPedals(false, true);
      if (std::fabs(v) < kStopped && _modeTime > 0.2f) {
        setPedals(false, false);
        shift(true);
      }
      if (_gear->DrivingForward && _modeTime > 0.2f + kShiftPause && std::fabs(v) < kStopped) {
        _mode = Mode::Drive;
        _modeTime = 0;
        _resumeTime = kResumeTime;
        _checkTime = 0;
        _checkS = _s;
      }
      break;
    default: break;
  }
}

void Autopilot::setPedals(bool throttle, bool brake) {
  // The accelerator's sign follows the gear the car last read at the press, as under a finger:
  // no press before the car has read the lever.
  if (throttle && _car->_drivingForward != _gear->DrivingForward) throttle = false;
  // A finger presses only pedals it can see (the finish and pause panels hide them).
  if (throttle != _throttle && world().find(names::Accelerator)) {
    _throttle = throttle;
    _car->AccelerationInput(throttle ? 1.f : 0.f);
    if (touchListener) touchListener(throttle ? "accelerator down" : "accelerator up", {});
  }
  if (brake != _brake && world().find(names::Brake)) {
    _brake = brake;
    if (brake) _car->BrakeInput();
    else _car->BrakeInput2();
    if (touchListener) touchListener(brake ? "brake down" : "brake up", {});
  }
}

void Autopilot::shift(bool forward) {
  if (_gear->DrivingForward == forward) return;
  _gear->GearChanger();
  if (touchListener) touchListener("gear", {});
}

void Autopilot::steerTo(float target, float dt) {
  if (!_wheel->Wheel || !_wheel->isActiveAndEnabled()) return;
  Vec2 c = _wheel->Wheel->pivotOnScreen();
  auto fingerAt = [&](float angle, float radius = kFingerRadius) {
    float a = angle * kDeg2Rad;
    return Vec2{c.x + radius * std::sin(a), c.y + radius * std::cos(a)};
  };
  PointerEvent e;
  e.pointerId = kAutopilotFinger;
  e.pressed = &_wheel->gameObject();
  auto touch = [&](const char* what) {
    if (touchListener) touchListener(what, e.position);
  };
  if (!_fingerDown) {
    if (_wheel->held()) return;  // someone else's finger has it
    // A touch lands inside the rim and, the next frame, slides out to it at the same angle: past
    // the distance a touch moves before it counts as a drag, without turning the wheel.
    _fingerAngle = _wheel->angle();
    e.position = e.pressPosition = fingerAt(_fingerAngle, kPressRadius);
    _wheel->onPointerDown(e);
    touch("down");
    _fingerDown = true;
    _fingerSliding = true;
    return;
  }
  if (_fingerSliding) {
    e.position = fingerAt(_fingerAngle);
    _wheel->onDrag(e);
    touch("move");
    _fingerSliding = false;
  }
  // The finger circles in small steps until the wheel shows the target; straight below the
  // centre neither half of the wheel owns the finger, so it steps past that angle.
  float left = SteerRate * dt;
  while (left > 0) {
    float want = target - _wheel->angle();
    if (std::fabs(want) < 0.05f) break;
    float step = std::min({left, 10.f, std::fabs(want)});
    left -= step;
    _fingerAngle += std::copysign(step, want);
    float m = std::fmod(std::fabs(_fingerAngle), 360.f);
    if (std::fabs(m - 180.f) < 0.05f) _fingerAngle += std::copysign(0.1f, want);
    e.position = fingerAt(_fingerAngle);
    _wheel->onDrag(e);
    touch("move");
  }
}

void Autopilot::releaseWheel() {
  if (!_fingerDown || !_wheel) return;
  PointerEvent e;
  e.pointerId = kAutopilotFinger;
  e.pressed = &_wheel->gameObject();
  float a = _fingerAngle * kDeg2Rad;
  Vec2 c = _wheel->Wheel ? _wheel->Wheel->pivotOnScreen() : Vec2{};
  e.position = {c.x + kFingerRadius * std::sin(a), c.y + kFingerRadius * std::cos(a)};
  // As the event system does: a hidden wheel gets no pointer up.
  if (_wheel->isActiveAndEnabled()) _wheel->onPointerUp(e);
  if (touchListener) touchListener("up", e.position);
  _fingerDown = false;
  _fingerSliding = false;
}

void Autopilot::onDisable() {
  if (_car && world().alive(&_car->gameObject())) setPedals(false, false);
  if (_wheel && world().alive(&_wheel->gameObject())) releaseWheel();
}

}  // namespace cr
