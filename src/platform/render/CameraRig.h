#pragma once
// The camera rig: orbit cameras that follow and aim at targets, and the rig controller on
// "Main Camera" that shows the orbit camera with the highest priority, blending when that changes.
//
// An orbit camera circles its follow target on a surface spanned by three horizontal rings (bottom,
// middle, top: height above the target and radius, metres). Its X axis value is the angle around
// the target in degrees (0 behind it; positive moves it clockwise seen from above, as a positive
// yaw turns, so 90 is on the target's left), its Y axis value the place between the rings (0 on the bottom ring, 0.5 on
// the middle, 1 on the top, on a smooth curve through the three). The shown camera reads its axes from the engine's
// named input axes (Input::axis, "Mouse X" / "Mouse Y" by default, so a replaced axis provider drives it); an axis with
// no input name is locked and only code moves it. A locked top-down view is an orbit camera with both input names empty
// and Y at 1 on a high top ring.
//
// Scene fields of "OrbitCamera": "priority", "follow", "lookAt", "xAxisValue", "yAxisValue",
// "xAxisInput", "yAxisInput", "xAxisSpeed", "yAxisSpeed", "xAxisInvert", "yAxisInvert",
// "inputPerSecond", "bottomRing", "middleRing", "topRing" ({"height": m, "radius": m}),
// "followHeading", "lookAtOffset", "fieldOfView", "damping".
// Scene fields of "CameraRig": "blendTime", "ignoreTimeScale", "overrideCamera".
//
// The rig does its work in its own lateUpdate, after physics and every update have moved the
// targets; the orbit cameras have no hooks of their own, so nothing depends on dispatch order.
// Blends and damping run on game time (a paused game holds the camera still) unless
// ignoreTimeScale is set; axis input is read only while that time runs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

template <class S>
class StructFields;

struct OrbitRing {
  float height = 0;  // metres above the follow target's origin
  float radius = 0;  // metres from the vertical through the target
  static void reflect(StructFields<OrbitRing>& f);
};

class OrbitCamera : public Component {
 public:
  int priority = 10;             // the enabled camera with the highest priority is shown
  GameObject* follow = nullptr;  // the orbit's centre; none: the camera stays where it is
  GameObject* lookAt = nullptr;  // aimed at (plus lookAtOffset); none: the rotation stays
  float xAxisValue = 0;          // degrees around the target; wrapped into (-180, 180] each frame
  float yAxisValue = 0.5f;       // 0 bottom ring .. 1 top ring; clamped each frame

  // Input: each frame the shown camera adds axis(input) × speed to each axis value (× the frame's
  // seconds when inputPerSecond is set, for stick-like rates; otherwise the input is a movement
  // this frame, as swipes give). An empty input name locks that axis.
  std::string xAxisInput = "Mouse X";
  std::string yAxisInput = "Mouse Y";
  float xAxisSpeed = 0.1f;    // degrees per input unit (a 10 px swipe at sensitivity 0.2 is 50 units)
  float yAxisSpeed = 0.002f;  // Y units per input unit
  bool xAxisInvert = false;
  bool yAxisInvert = false;
  bool inputPerSecond = false;

  OrbitRing bottomRing{0.4f, 1.3f};
  OrbitRing middleRing{2.5f, 3.f};
  OrbitRing topRing{4.5f, 1.75f};
  // The orbit turns with the follow target's heading (X 0 stays behind a turning car); off, X 0
  // is on the world's -Z side of the target.
  bool followHeading = true;
  Vec3 lookAtOffset;       // world metres added to the look-at target's position
  float fieldOfView = 60;  // vertical, degrees
  float damping = 0;       // seconds to cover 63 % of the way to a moved place; 0 sticks to it

  // Height and radius on the orbit surface for a Y value (clamped to 0..1).
  OrbitRing ringAt(float y) const;
  // Where the camera belongs now for the current axis values (no damping), and its aim from
  // there. False when it has no follow target.
  bool orbitPlace(Vec3& position) const;
  Quat aimFrom(Vec3 position, Quat current) const;
  // One frame: reads input when takesInput (and dt > 0), wraps and clamps the axes, and moves
  // this camera's transform to its place. Called by the rig for every enabled camera.
  void updateCamera(float dt, bool takesInput);

  // The order in which enabled cameras were last enabled (ties of priority go to the latest).
  uint64_t enableOrder() const { return _enableOrder; }

  void onEnable() override;
  void onDisable() override;

 private:
  void updateHeading(bool followAlive);
  bool orbitPlace(Vec3& position, bool followAlive) const;
  Quat aimFrom(Vec3 position, Quat current, bool lookAtAlive) const;
  float _heading = 0;  // degrees, last known yaw of the follow target
  // The last ring worked out and what it came from (Y, the three rings), compared bit for bit:
  // the curve is asked every frame and mostly of the same values.
  OrbitRing keptRingAt(float y) const;
  mutable float _ringY = 0;
  mutable OrbitRing _ringFrom[3];
  mutable OrbitRing _ring;
  mutable bool _ringKept = false;
  // The last damping factor and the frame time and damping it came from (bit for bit).
  float _dampDt = 0, _dampSeconds = 0, _dampK = 0;
  bool _placed = false;
  uint64_t _enableOrder = 0;
};

class CameraRig : public Component {
 public:
  float blendTime = 0.5f;        // seconds of an ease-in-out blend when the shown camera changes; 0 cuts
  bool ignoreTimeScale = false;  // blend and damp on real time instead of game time
  // Shown whatever the priorities while set and enabled (an intro sequence drives it).
  OrbitCamera* overrideCamera = nullptr;

  // Output for the renderer: the shown field of view (degrees), blended like the pose.
  float fieldOfView = 60;

  // This frame the rig shows this pose (world metres, rotation, vertical degrees) instead of its
  // cameras: an intro timeline calls it every frame of its shot. The frame after the last call the
  // rig blends from that pose back to the camera it would show.
  void direct(Vec3 position, Quat rotation, float fov);
  // Takes back a pose given this frame (the shot was stopped before the rig drew it).
  void cancelDirect() { _directNow = false; }
  bool directed() const { return _directedShown; }

  OrbitCamera* liveCamera() const { return _live; }
  bool blending() const { return _blendDuration > 0; }
  // The enabled orbit camera the rig would show now (override first, then highest priority,
  // ties to the most recently enabled), or nullptr.
  OrbitCamera* chooseCamera() const;

  void onEnable() override;
  void lateUpdate() override;

 private:
  void sampleFrom();
  OrbitCamera* _live = nullptr;
  OrbitCamera* _from = nullptr;  // the camera blended away from, while it is still enabled
  Vec3 _fromPosition;
  Quat _fromRotation;
  float _fromFov = 60;
  float _blendElapsed = 0;
  float _blendDuration = 0;     // 0: not blending
  bool _directNow = false;      // a pose was given for this frame
  bool _directedShown = false;  // the last frame showed a given pose
  Vec3 _directPosition;
  Quat _directRotation;
  float _directFov = 60;
  std::vector<OrbitCamera*> _cams;  // this world's enabled cameras, gathered each frame (kept to reuse its memory)
};

}  // namespace cr
