#pragma once
// The prize wheel: SpinAWheel() gives it a random spin speed (10 to 30 degrees a frame) that
// decays by 3% a frame; once its z angle stops moving the rounded angle picks the prize from the
// sector table, and one second of game time later the prize notice (which pays) is shown and a
// new spin may start. The wheel turns about its own z axis; its picture ("prize_wheel", painted
// from the same table) puts each sector where the fixed pointer above the wheel reads it.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class MainLevelManager;

class SpinningWheel : public Component {
 public:
  static constexpr int kSectorCount = 20;
  static constexpr int kSectorDegrees = 360 / kSectorCount;
  // Coins of each sector, counted from 0 degrees of the wheel's z angle in steps of 18 degrees.
  static constexpr std::array<int, kSectorCount> kSectorPrizes = {3, 2, 1, 3, 2, 5, 2, 1, 25, 1,
                                                                  3, 2, 1, 3, 2, 5, 2, 1, 50, 1};
  static constexpr float kSpeedDecay = 0.97f;             // per frame
  static constexpr float kMinSpeed = 10, kMaxSpeed = 30;  // degrees per frame
  static constexpr float kStoppedBelow = 0.01f;           // degrees moved in a frame
  static constexpr float kNoticeDelay = 1.f;              // seconds of game time

  int32_t Prize = 0;  // coins won by the last spin
  bool _isSpining = false;
  int32_t _finalAngle = 0;  // degrees, where the last spin stopped
  MainLevelManager* _mainLevelManager = nullptr;
  GameObject* _prizeInfo = nullptr;  // scene value: the prize notice (PrizeInfo)
  float _rotSpeed = 0;               // degrees per frame

  void start() override;
  void onEnable() override;
  void update() override;

  void SpinAWheel();
  void FinalAngle();

  // The prize of the sector holding a whole-degree angle (any integer; taken modulo 360).
  static int prizeOfAngle(int degrees);

 private:
  Routine ConfirmationUiAfterTime();
  // A stopped spin whose notice has not been shown yet (the menu was closed during the wait).
  bool _noticePending = false;
  bool _readyForSpin = false;
  Vec3 _oldEulerAngles;  // degrees, the wheel's angles in the previous frame
};

}  // namespace cr
