#pragma once
// The autopilot: drives the player's car along the course's RacingLine through the controls a
// finger uses (a virtual finger on the on-screen wheel, the accelerator and brake pedals' calls,
// the gear lever), never by touching the physics. On the player's root object
// ("---------Player------------"); `--autopilot` adds it in every level scene.
// Each frame, after the physics steps and before the next frame's, it decides on what the car did
// (so its touches land where a player's scripted touches would, at the start of a frame) and
//   - steers by pure pursuit of a point `ld` metres ahead on the line, ld = clamp(LookAheadMin +
//     LookAheadTime * v, LookAheadMin, LookAheadMax), from the rear axle;
//   - keeps the speed the line allows SpeedPreview seconds ahead: accelerator below it, brake
//     well above it, coasting between (the pedals are on/off, as under a finger);
//   - when it makes no progress, or the car points the wrong way while slow, stops, reverses out
//     with the wheel turned the other way (the other way again if that did not do it), and drives
//     on; three tries within 10 s write one warning to the log;
//   - before a smasher or a spinning barrier on the line it rolls its pass forward in time and,
//     when the pass would meet the hazard, stops short of it and goes when a pass is clear
//     (HazardPlanner); flattening bollards are driven over, one-hit bollards stand off the line;
//   - while the level's bonus coin is still out it leaves the line for it: the aim point moves
//     across to the coin's side over the few metres before it and back after it (coinSideAt);
//   - past the line's end it brakes and holds.
// The speed profile plans near the tyres' limit (LateralAccel, BrakeDecel) and flat out where the
// bends allow; useStyle picks a harder style on a line straightened inside the walls (UseCorridor).
#include <functional>
#include <string>
#include <vector>

#include "autopilot/HazardPlanner.h"
#include "autopilot/RacingPath.h"
#include "platform/core/Component.h"

namespace cr {

class CarController;
class CoinNewCollision;
class GearBoxManager;
class SteeringWheel;

class Autopilot : public Component {
 public:
  float LookAheadMin = 0.45f;   // m
  float LookAheadTime = 0.22f;  // s
  float LookAheadMax = 1.5f;    // m
  float SpeedPreview = 0.3f;    // s
  float LateralAccel = 10.f;    // m/s^2 planned in bends
  float BrakeDecel = 4.f;       // m/s^2 planned when braking for a bend or a hazard
  float SteerRate = 900;        // degrees of on-screen wheel per second the finger turns
  float TipReadTime = 0.5f;     // real s a tutorial tip is read before its button is pressed
  bool UseCorridor = false;     // straighten the line inside the walls; false: the authored line

  // Driving styles `--autopilot-style N` picks (before the first frame): 0, the default, and two
  // that straighten the line and corner harder.
  static constexpr int kStyleCount = 3;
  void useStyle(int style);

  // Told of every touch the autopilot makes, as a player's input script would write it: "down",
  // "move" and "up" of the finger on the wheel at a screen position, and "accelerator down",
  // "accelerator up", "brake down", "brake up", "gear" (the lever tapped), "tip close" (the
  // tutorial tip's button tapped). Lets a test record the
  // autopilot's lap as a script a player could have played.
  std::function<void(const std::string& touch, Vec2 position)> touchListener;

  enum class Mode { Drive, StopToReverse, Reverse, StopToDrive, Done };
  Mode mode() const { return _mode; }
  float progress() const { return _s; }  // m along the line
  const RacingPath& path() const { return _path; }
  int recoveries() const { return _recoveries; }
  const HazardPlanner& hazards() const { return _hazards; }

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  bool bind();
  // A tutorial tip stops the game until its button is pressed: the finger waits TipReadTime real
  // seconds and presses it, as a player reading the tip would. True while a tip is shown. The
  // no-network notice's confirm button is pressed the same way.
  bool closeTip();
  void drive(float dt, float v);
  void recover(float dt, float v);
  void setPedals(bool throttle, bool brake);
  void shift(bool forward);
  void steerTo(float wheelAngle, float dt);
  void releaseWheel();
  // Metres right of the line the aim point moves at s to pass through the bonus coin; 0 once the
  // coin is gone (collected, expired, or never there).
  float coinSideAt(float s) const;
  // Where the detour to the coin starts and ends; leaves _coin unset when hazards leave no room.
  void planCoin(GameObject& coin);
  // The authored line straightened inside the walls beside it (see RacingPath::smoothedInside).
  std::vector<Vec3> lineInCorridor() const;
  // Steer angle (degrees, positive right) that points the car at p from its rear axle.
  float pursuit(Vec3 p) const;

  RacingPath _path;
  RacingPathLimits _limits;
  HazardPlanner _hazards;
  CarController* _car = nullptr;
  SteeringWheel* _wheel = nullptr;
  GearBoxManager* _gear = nullptr;
  float _wheelbase = 0.2f;    // m, front to rear axle
  float _rearOffset = -0.1f;  // m, rear axle along the car's forward axis from its body origin
  Mode _mode = Mode::Drive;
  float _s = 0;  // progress along the line, m
  bool _throttle = false, _brake = false, _fingerDown = false;
  bool _fingerSliding = false;  // pressed inside the rim, slides out to it next frame
  float _fingerAngle = 0;       // degrees clockwise from screen-up, unwrapped
  float _modeTime = 0;          // s in the current mode
  float _tipShownFor = 0;       // real s the current tutorial tip has been shown
  float _checkTime = 0;         // s since the last progress check
  float _checkS = 0;            // progress at the last check
  float _wrongWayTime = 0;      // s spent slow and pointing away from the line
  float _resumeTime = 0;        // s of gentle driving left after a recovery
  float _reverseSteer = 1;      // sign of the wheel while reversing
  Vec3 _reverseFrom;
  GameObject* _coin = nullptr;  // the bonus coin, while it is out
  // Whether _coin is alive and shown, and its collision, as of this hierarchy revision of the
  // world (coinSideAt is asked many times a frame).
  mutable uint64_t _coinRevision = 0;
  mutable bool _coinOut = false;
  mutable const CoinNewCollision* _coinCollision = nullptr;
  float _coinS = 0, _coinSide = 0;   // its place: m along the line, m right of it
  float _coinFrom = 0, _coinTo = 0;  // m along the line: the detour to it
  int _recoveries = 0;
  double _recoveryAt[3] = {-1e9, -1e9, -1e9};  // game time of the last three recoveries, ring by count
  bool _reportedStuck = false;
  bool _reportedShortLine = false;
};

}  // namespace cr
