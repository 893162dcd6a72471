// The engine note: CarEngineSound follows the speed with the pedal held and glides down when it is
// released, in either gear and after the finish; EnigneCarAudio climbs through simulated gears.
// The real car in the proving ground carries the note on "EngineAudio".
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "platform/audio/Audio.h"
#include "support/CarRig.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/CarEngineSound.h"
#include "vehicle/EnigneCarAudio.h"

using namespace cr;
using cr::testutil::CarRig;

namespace {

struct EngineRig : CarRig {
  AudioSource* source = nullptr;
  CarEngineSound* sound = nullptr;
  EngineRig() {
    GameObject* audio = world.createObject(std::string(names::EngineAudio), body);
    source = audio->addComponent<AudioSource>();
    source->pitch = 0.8f;
    source->volume = 0.3f;
    sound = audio->addComponent<CarEngineSound>();
    sound->_minSpeed = 0.05f;
    sound->_maxSpeed = 6;
    sound->_minPitch = 0.8f;
    sound->_maxPitch = 2.2f;
    sound->_minVolume = 0.25f;
    sound->_volumeDivide = 3;
  }
  // Moving at speed m/s along the car's heading (no physics here: the velocity stays as set).
  void drive(float speed, float pedal) {
    rb->setVelocity({0, 0, speed});
    car->Acceleration = pedal;
  }
};

}  // namespace

TEST(EngineSound, HeldPedalPitchFollowsTheSpeedInEitherGear) {
  struct Case {
    float speed, pedal, pitchDivide, pitch, volume;
  };
  // pitch = speed / CarPitchDivide + _minPitch, volume = pitch / 3; a divide of 0 behaves as 5, and
  // the finish's -5 lowers the note as the speed rises.
  const Case cases[] = {
      {2.5f, 1, 5, 1.3f, 1.3f / 3}, {4.f, -1, 5, 1.6f, 1.6f / 3}, {2.5f, 1, 0, 1.3f, 1.3f / 3},
      {2.5f, 1, -5, 0.3f, 0.1f},    {5.f, -1, 0, 1.8f, 0.6f},
  };
  for (const Case& c : cases) {
    EngineRig r;
    r.sound->CarPitchDivide = c.pitchDivide;
    r.drive(c.speed, c.pedal);
    r.frame(2);
    EXPECT_NEAR(r.source->pitch, c.pitch, 1e-4f)
        << "speed " << c.speed << " pedal " << c.pedal << " divide " << c.pitchDivide;
    EXPECT_NEAR(r.source->volume, c.volume, 1e-4f) << "speed " << c.speed;
    EXPECT_EQ(r.sound->CarPitchDivide, c.pitchDivide == 0 ? 5.f : c.pitchDivide);
  }
}

TEST(EngineSound, ReleasedOrPartPedalGlidesDownToTheMinimums) {
  for (float pedal : {0.f, 0.5f}) {
    EngineRig r;
    r.drive(4, 1);
    r.frame();
    ASSERT_NEAR(r.source->pitch, 1.6f, 1e-4f);
    r.car->Acceleration = pedal;
    r.frame(10);
    // Ten frames: 0.01 pitch and 0.005 volume a frame, whatever the speed.
    EXPECT_NEAR(r.source->pitch, 1.5f, 1e-4f) << "pedal " << pedal;
    EXPECT_NEAR(r.source->volume, 1.6f / 3 - 0.05f, 1e-4f);
    r.frame(200);
    EXPECT_LE(r.source->pitch, 0.8f);
    EXPECT_GT(r.source->pitch, 0.8f - 0.0101f) << "stops at the first step below _minPitch";
    EXPECT_LT(r.source->volume, 0.25f);
    EXPECT_GT(r.source->volume, 0.25f - 0.0051f);
  }
}

TEST(EngineSound, HeldPedalBelowTheSpeedWindowFallsSlowly) {
  EngineRig r;
  r.source->pitch = 1.2f;
  r.source->volume = 0.4f;
  r.drive(0.01f, 1);  // pushing against a wall
  r.frame(4);
  EXPECT_NEAR(r.source->pitch, 1.2f - 4 * 0.005f, 1e-4f);
  EXPECT_NEAR(r.source->volume, 0.4f - 4 * 0.005f, 1e-4f);
}

TEST(EngineSound, SimulatedGearsRaiseThePitchAcrossEachSpan) {
  // A body of its own: the car controller's speed cap would hold the test car at 5 m/s.
  World world;
  GameObject* body = world.createObject("Car");
  auto* rb = body->addComponent<Rigidbody>();
  auto* source = body->addComponent<AudioSource>();
  auto* gears = body->addComponent<EnigneCarAudio>();
  gears->_gearLength = 10;
  gears->_pithBoost = 0.9f;
  gears->_pithRange = 0.6f;
  struct Case {
    float speed, target, gear;
  };
  const Case cases[] = {{15, 0.9f + 0.5f * 0.6f, 1}, {9.99f, 0.9f + 0.999f * 0.6f, 0}, {20, 0.9f, 2}, {0, 0.9f, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(gears->targetPitch(c.speed), c.target, 1e-4f) << c.speed << " m/s";
    EXPECT_EQ(gears->_temp2, c.gear);
  }
  source->pitch = 1;
  rb->setVelocity({0, 0, 15});
  world.step(1.f / 60.f);
  EXPECT_NEAR(source->pitch, 1 + (1.2f - 1) * 0.01f, 1e-5f) << "1 % of the way each frame";
}

TEST(EngineSound, TheProvingGroundCarsNoteRisesWithSpeedAndFallsWhenReleased) {
  cr::testutil::TempFolder tmp;
  cr::testutil::DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  g.place({0, 0, -12}, {0, 0, 0});
  GameObject* audio = g.world().find(names::EngineAudio);
  ASSERT_NE(audio, nullptr);
  auto* source = audio->getComponent<AudioSource>();
  auto* sound = audio->getComponent<CarEngineSound>();
  ASSERT_TRUE(source && sound);
  g.seconds(0.3f);
  const float idle = source->pitch;
  g.key("up", true);
  g.seconds(2);
  const float speed = g.body()->velocity().length();
  ASSERT_GT(speed, 2.f);
  EXPECT_NEAR(source->pitch, speed / sound->CarPitchDivide + sound->_minPitch, 0.05f);
  EXPECT_GT(source->pitch, idle + 0.3f);
  const float atSpeed = source->pitch;
  g.key("up", false);
  g.seconds(0.5f);
  EXPECT_LT(source->pitch, atSpeed - 0.2f);
}
