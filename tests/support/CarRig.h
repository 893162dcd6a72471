#pragma once
// The player's car built in code in a world without physics: the components' own logic can be
// driven step by step (velocities set by hand stay as set).
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarController.h"
#include "vehicle/FrictionChanger.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/UphillDetectionRotation.h"

namespace cr::testutil {

struct CarRig {
  World world;
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  CarController* car = nullptr;
  Rigidbody* rb = nullptr;
  WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
  SteeringWheel* steering = nullptr;
  GearBoxManager* gear = nullptr;
  UphillDetectionRotation* uphill = nullptr;

  // frontDriven: the front axle gets motor torque too (the rear always does).
  explicit CarRig(bool frontDriven = false, bool withUphill = true) {
    world.time().fixedDeltaTime = 0.02f;
    root = world.createObject(std::string(names::Player));
    body = world.createObject("Car", root);
    body->setTag("Player");
    rb = body->addComponent<Rigidbody>();
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = world.createObject(names[i], body);
      w->setTag(i < 2 ? "WheelMeshColliderFW" : "WheelMeshColliderRW");
      w->transform().setLocalPosition({i % 2 ? 0.075f : -0.075f, -0.01f, i < 2 ? 0.105f : -0.105f});
      wheels[i] = w->addComponent<WheelCollider>();
      world.createObject(std::string(names[i]) + "Mesh", w);
    }
    GameObject* canvas = world.createObject("DrivingControls", root);
    canvas->addComponent<Canvas>();
    GameObject* sw = world.createObject("SteeringWheel", canvas);
    auto* rt = sw->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {300, 300};
    rt->sizeDelta = {400, 400};
    GameObject* gb = world.createObject(std::string(names::GearBoxManager), canvas);
    gear = gb->addComponent<GearBoxManager>();
    car = body->addComponent<CarController>();
    car->axleInfos = {{wheels[0], wheels[1], frontDriven, true}, {wheels[2], wheels[3], true, false}};
    car->MaxMotorTorque = 0.03f;
    car->MaxSteeringAngle = 30;
    car->SteeringWheel = sw;
    car->rb = rb;
    car->_maxSpeed = 18;
    car->_brakePower = 2;
    if (withUphill) {
      uphill = body->addComponent<UphillDetectionRotation>();
      uphill->_uphillMotorTorque = 0.08f;
      uphill->_angleChanger = 5;
      uphill->_downhillForwardFrictionStifness = 0.4f;
    }
    // Added last so its creation finds the car.
    steering = sw->addComponent<SteeringWheel>();
    steering->Wheel = rt;
  }
  // One frame of 1/50 s holding exactly one physics step.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }
  Vec2 wheelCentre() const { return steering->Wheel->pivotOnScreen(); }
};

}  // namespace cr::testutil
