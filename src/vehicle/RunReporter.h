#pragma once
// The run report: one JSON line per 0.1 s of game time with the player's car as it is after that
// physics step, so two runs can be compared line by line and a bug can be shown:
//   {"time":0.100,"position":[x,y,z],"heading":deg,"ScaledSpeed":kmh,"Acceleration":a,
//    "IsStuck":false,"wheels":[{"name":"WheelFL","grounded":true,"forwardSlip":s,"sidewaysSlip":s},...],
//    "scene":"LevelEasy1"}
// Numbers are printed with fixed decimals so identical runs give identical bytes. Without a car the
// line holds the time and "car":null. Level events (checkpoint, coin, finish, ...) get a line of their
// own when they happen, see event(); the reporter itself adds "stuckBegin" and "stuckEnd" when the
// car's IsStuck turns on and off. Every line ends with the active scene's name ("scene" comes last
// so a comparison with reports from before it can strip it).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace cr {

class CarController;
class WheelCollider;

class RunReporter final : public WorldSystem {
 public:
  explicit RunReporter(const std::string& path);
  ~RunReporter() override;
  RunReporter(const RunReporter&) = delete;
  RunReporter& operator=(const RunReporter&) = delete;

  // False when the file could not be opened (logged once).
  bool ok() const { return _file != nullptr; }
  int linesWritten() const { return _lines; }

  void fixedStep(World& w, float dt) override;

  // One line for a level event when it happens, e.g. event(w, "checkpoint", {{"name", "CheckPoint1"}}):
  //   {"time":12.340,"event":"checkpoint","name":"CheckPoint1","scene":"LevelEasy1"}
  // `fields` is a JSON object whose members follow "event" in the line.
  void event(World& w, const std::string& kind, const nlohmann::json& fields = nlohmann::json::object());

  // Posts an event to the world's reporter, if the run has one; a no-op otherwise.
  static void post(World& w, const std::string& kind, const nlohmann::json& fields = nlohmann::json::object());

 private:
  void writeLine(World& w, double time);
  void watchStuck(World& w);
  static std::string sceneMember(World& w);
  // The player's car and its wheels, looked up again only when the world's tree changed.
  CarController* playerCar(World& w);

  std::FILE* _file = nullptr;
  double _next = 0.1;
  int _lines = 0;
  CarController* _car = nullptr;  // the car whose IsStuck is watched; only compared, never used
  bool _wasStuck = false;
  const World* _lookupWorld = nullptr;
  uint64_t _lookupRevision = 0;
  CarController* _lookupCar = nullptr;
  std::vector<WheelCollider*> _wheels;  // of _lookupCar, in tree order
};

}  // namespace cr
