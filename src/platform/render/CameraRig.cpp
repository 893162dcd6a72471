#include "platform/render/CameraRig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cr {

namespace {

// Every enabled orbit camera of every world, in enable order. The rig picks those of its own
// world; main thread only, like everything the world calls.
std::vector<OrbitCamera*>& enabledCameras() {
  static std::vector<OrbitCamera*> cams;
  return cams;
}
uint64_t nextEnableOrder = 1;

bool isEnabledCamera(const OrbitCamera* cam) {
  auto& cams = enabledCameras();
  return cam && std::find(cams.begin(), cams.end(), cam) != cams.end();
}

// Cubic Hermite between a and b with tangents ta, tb (per unit of s).
float hermite(float a, float b, float ta, float tb, float s) {
  const float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a + (s3 - 2 * s2 + s) * ta + (-2 * s3 + 3 * s2) * b + (s3 - s2) * tb;
}

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The yaw in degrees of a forward vector's horizontal part. Every camera of a rig follows the
// same car, so the last answer is kept and given again for the same two components (bit for bit:
// atan2 tells -0 from +0).
float headingOf(float fx, float fz) {
  struct Kept {
    float fx = 0, fz = 0, heading = 0;
    bool valid = false;
  };
  thread_local Kept kept;
  if (!kept.valid || !sameBits(kept.fx, fx) || !sameBits(kept.fz, fz))
    kept = {fx, fz, std::atan2(fx, fz) * kRad2Deg, true};
  return kept.heading;
}

// Ease in-out (smoothstep): starts and ends with zero speed, so a blend never jerks.
float easeInOut(float t) {
  t = clampf(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void OrbitRing::reflect(StructFields<OrbitRing>& f) {
  f.field("height", &OrbitRing::height).field("radius", &OrbitRing::radius);
}

// ---- OrbitCamera --------------------------------------------------------------------------------

void OrbitCamera::onEnable() {
  auto& cams = enabledCameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
  cams.push_back(this);
  _enableOrder = nextEnableOrder++;
  _placed = false;  // reappearing somewhere else: no damping from the old place
}

void OrbitCamera::onDisable() {
  auto& cams = enabledCameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

OrbitRing OrbitCamera::ringAt(float y) const {
  // A C1 curve through bottom (0), middle (0.5) and top (1): Catmull-Rom tangent at the middle,
  // one-sided ones at the ends, so moving Y never kinks the camera's path.
  y = clampf(std::isfinite(y) ? y : 0.f, 0.f, 1.f);
  auto along = [&](float b, float m, float t) {
    const float tMid = (t - b) * 0.5f;  // per half of the Y range
    if (y <= 0.5f) return hermite(b, m, m - b, tMid, y * 2);
    return hermite(m, t, tMid, t - m, y * 2 - 1);
  };
  OrbitRing r;
  r.height = along(bottomRing.height, middleRing.height, topRing.height);
  r.radius = std::max(0.f, along(bottomRing.radius, middleRing.radius, topRing.radius));
  return r;
}

OrbitRing OrbitCamera::keptRingAt(float y) const {
  const OrbitRing from[3] = {bottomRing, middleRing, topRing};
  if (!_ringKept || !sameBits(_ringY, y) || std::memcmp(_ringFrom, from, sizeof from) != 0) {
    _ring = ringAt(y);
    _ringY = y;
    std::memcpy(_ringFrom, from, sizeof from);
    _ringKept = true;
  }
  return _ring;
}

void OrbitCamera::updateHeading(bool followAlive) {
  if (!followHeading || !followAlive) return;
  const Vec3 f = follow->transform().forward();
  // A car on its side or nose keeps the last heading rather than spinning the camera.
  if (f.x * f.x + f.z * f.z > 1e-6f) _heading = headingOf(f.x, f.z);
}

bool OrbitCamera::orbitPlace(Vec3& position) const { return orbitPlace(position, follow && world().alive(follow)); }

bool OrbitCamera::orbitPlace(Vec3& position, bool followAlive) const {
  if (!followAlive) return false;
  const OrbitRing ring = keptRingAt(yAxisValue);
  const float heading = followHeading ? _heading : 0.f;
  const Vec3 offset = Quat::angleAxis(heading + xAxisValue, Vec3::up()) * Vec3{0, ring.height, -ring.radius};
  position = follow->transform().position() + offset;
  return true;
}

Quat OrbitCamera::aimFrom(Vec3 position, Quat current) const {
  return aimFrom(position, current, lookAt && world().alive(lookAt));
}

Quat OrbitCamera::aimFrom(Vec3 position, Quat current, bool lookAtAlive) const {
  if (!lookAtAlive) return current;
  const Vec3 dir = lookAt->transform().position() + lookAtOffset - position;
  if (dir.sqrLength() < 1e-10f) return current;
  Vec3 up = Vec3::up();
  // Looking straight down (a top-down camera on a ring of radius 0): the top of the picture
  // points along the orbit's heading instead of an arbitrary side.
  if (std::fabs(dot(dir.normalized(), up)) > 0.9999f) {
    const float heading = (followHeading ? _heading : 0.f) + xAxisValue;
    up = Quat::angleAxis(heading, Vec3::up()) * Vec3::forward();
  }
  return Quat::lookRotation(dir, up);
}

void OrbitCamera::updateCamera(float dt, bool takesInput) {
  if (takesInput && dt > 0) {
    Input& in = world().input();
    const float scale = inputPerSecond ? dt : 1.f;
    if (!xAxisInput.empty()) xAxisValue += in.axis(xAxisInput) * xAxisSpeed * scale * (xAxisInvert ? -1.f : 1.f);
    if (!yAxisInput.empty()) yAxisValue += in.axis(yAxisInput) * yAxisSpeed * scale * (yAxisInvert ? -1.f : 1.f);
  }
  // Values written by code (a saved orbit position) are brought into range here too.
  xAxisValue = std::isfinite(xAxisValue) ? wrapAngle180(xAxisValue) : 0.f;
  yAxisValue = std::isfinite(yAxisValue) ? clampf(yAxisValue, 0.f, 1.f) : 0.f;

  // Whether the targets live is asked once a frame (the look-at target is mostly the followed one).
  const bool followAlive = follow && world().alive(follow);
  const bool lookAtAlive = lookAt && (lookAt == follow ? followAlive : world().alive(lookAt));
  updateHeading(followAlive);
  Transform& t = transform();
  Vec3 place;
  if (orbitPlace(place, followAlive)) {
    if (damping > 0 && _placed && dt > 0) {
      // Frames mostly last the same: the factor is worked out again only when dt or damping moved.
      if (!sameBits(_dampDt, dt) || !sameBits(_dampSeconds, damping) || _dampK == 0) {
        _dampDt = dt;
        _dampSeconds = damping;
        _dampK = 1 - std::exp(-dt / damping);
      }
      place = lerp(t.position(), place, _dampK);
    }
    t.setPosition(place);
    _placed = true;
  }
  t.setRotation(aimFrom(t.position(), t.rotation(), lookAtAlive));
}

// ---- CameraRig ----------------------------------------------------------------------------------

void CameraRig::direct(Vec3 position, Quat rotation, float fov) {
  _directNow = true;
  _directPosition = position;
  _directRotation = rotation;
  _directFov = fov;
}

void CameraRig::onEnable() {
  // Coming (back) to life: cut to whatever is live, no blend from a stale place.
  _live = nullptr;
  _from = nullptr;
  _blendDuration = 0;
}

OrbitCamera* CameraRig::chooseCamera() const {
  World* w = &world();
  if (isEnabledCamera(overrideCamera) && &overrideCamera->world() == w) return overrideCamera;
  OrbitCamera* best = nullptr;
  for (OrbitCamera* cam : enabledCameras()) {
    if (&cam->world() != w) continue;
    // Later in the list means enabled more recently, which wins a tie.
    if (!best || cam->priority >= best->priority) best = cam;
  }
  return best;
}

void CameraRig::sampleFrom() {
  if (!isEnabledCamera(_from)) {
    _from = nullptr;  // gone mid-blend: blend on from where it was last seen
    return;
  }
  _fromPosition = _from->transform().position();
  _fromRotation = _from->transform().rotation();
  _fromFov = _from->fieldOfView;
}

void CameraRig::lateUpdate() {
  const Time& time = world().time();
  const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  OrbitCamera* chosen = chooseCamera();

  // Every enabled camera keeps its place current, so a blend starts from where the other camera
  // really is; only the chosen one listens to the player.
  _cams.clear();
  for (OrbitCamera* cam : enabledCameras())
    if (&cam->world() == &world()) _cams.push_back(cam);
  const bool directedNow = _directNow;
  _directNow = false;
  for (OrbitCamera* cam : _cams) cam->updateCamera(dt, cam == chosen && !directedNow);

  if (directedNow) {
    transform().setPosition(_directPosition);
    transform().setRotation(_directRotation);
    fieldOfView = _directFov;
    _live = nullptr;  // whichever camera comes next blends in from the given pose
    _from = nullptr;
    _blendDuration = 0;
    _directedShown = true;
    return;
  }
  if (_directedShown) {
    _directedShown = false;
    if (chosen && blendTime > 0) {
      _from = nullptr;
      _fromPosition = transform().position();
      _fromRotation = transform().rotation();
      _fromFov = fieldOfView;
      _blendElapsed = 0;
      _blendDuration = blendTime;
      _live = chosen;
    }
  }

  if (!isEnabledCamera(_live)) _live = nullptr;
  if (chosen != _live) {
    if (!chosen) {
      _live = nullptr;
      _blendDuration = 0;
      return;  // nothing to show: the main camera stays where it is
    }
    if (_live && blendTime > 0) {
      if (blending()) {
        // Interrupting a blend: continue from what is on screen now.
        _from = nullptr;
        _fromPosition = transform().position();
        _fromRotation = transform().rotation();
        _fromFov = fieldOfView;
      } else {
        _from = _live;
      }
      _blendElapsed = 0;
      _blendDuration = blendTime;
    } else {
      _blendDuration = 0;  // first camera, or cuts asked for
    }
    _live = chosen;
  }
  if (!_live) return;

  Vec3 position = _live->transform().position();
  Quat rotation = _live->transform().rotation();
  float fov = _live->fieldOfView;
  if (blending()) {
    if (_from) sampleFrom();
    _blendElapsed += std::max(0.f, dt);
    const float t = _blendElapsed / _blendDuration;
    if (t >= 1) {
      _blendDuration = 0;
      _from = nullptr;
    } else {
      const float k = easeInOut(t);
      position = lerp(_fromPosition, position, k);
      rotation = Quat::slerp(_fromRotation, rotation, k);
      fov = lerpf(_fromFov, fov, k);
    }
  }
  transform().setPosition(position);
  transform().setRotation(rotation);
  fieldOfView = fov;
}

}  // namespace cr
