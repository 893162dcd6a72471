#pragma once
// The gates of a level's course, in the order a lap passes them ("CheckPoint1", "CheckPoint2", ...,
// then "FinishLine"), and when a car first crossed each: from behind the gate's plane to in front
// of it, within the road's width.
#include <cmath>
#include <string>
#include <vector>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cr::testutil {

struct CourseGate {
  std::string name;
  const GameObject* object = nullptr;
  float lastSide = -1;
  double crossedAt = -1;  // game seconds, -1 while not crossed

  void watch(Vec3 car, double time) {
    const Transform& t = object->transform();
    Vec3 d = car - t.position();
    float along = dot(d, t.forward()), across = dot(d, t.right());
    if (crossedAt < 0 && lastSide < 0 && along >= 0 && std::fabs(across) < 0.9f) crossedAt = time;
    lastSide = along;
  }
};

inline std::vector<CourseGate> courseGates(World& w) {
  std::vector<CourseGate> gates;
  for (int i = 1;; ++i) {
    std::string name = std::string(names::CheckPointPrefix) + std::to_string(i);
    GameObject* g = w.find(name);
    if (!g) break;
    gates.push_back({name, g});
  }
  if (GameObject* f = w.find(names::FinishLine)) gates.push_back({std::string(names::FinishLine), f});
  return gates;
}

}  // namespace cr::testutil
