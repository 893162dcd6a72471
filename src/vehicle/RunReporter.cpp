#include "vehicle/RunReporter.h"

#include <charconv>
#include <cmath>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "vehicle/CarController.h"

namespace cr {

namespace {
constexpr double kInterval = 0.1;  // seconds of game time between lines

// v with `decimals` fixed decimals: the text printf("%.*f") gives, without its format parsing.
void append(std::string& s, int decimals, double v) {
  char buf[64];
  // Negative zero prints as 0 so that runs differing only in its sign compare equal.
  if (v == 0) v = 0;
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (end.ec == std::errc()) {
    s.append(buf, end.ptr);
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    s += buf;
  }
}
}  // namespace

RunReporter::RunReporter(const std::string& path) {
  _file = std::fopen(path.c_str(), "w");
  if (!_file) log::error("RunReporter: cannot write the run report '" + path + "'");
}

RunReporter::~RunReporter() {
  if (_file) std::fclose(_file);
}

void RunReporter::fixedStep(World& w, float) {
  // Comes before the sampling loop, so a stuck change found in this step stands ahead of the
  // sample for the same moment.
  watchStuck(w);
  double t = w.time().fixedTime;
  // fixedTime sums float steps: compare with a little slack so 5 steps of 0.02 s make 0.1 s.
  while (t + 1e-6 >= _next) {
    // The line carries the scheduled time, not the clock, which keeps the stamps on the grid. A
    // step that ends at 0.35 with _next at 0.2 writes two lines, 0.2 and 0.3, both with the car's
    // current state, and leaves _next at 0.4.
    writeLine(w, _next);
    _next += kInterval;
  }
}

void RunReporter::event(World& w, const std::string& kind, const nlohmann::json& fields) {
  if (!_file) return;
  std::string s = "{\"time\":";
  append(s, 3, w.time().fixedTime);
  s += ",\"event\":" + nlohmann::json(kind).dump();
  if (fields.is_object())
    for (const auto& [k, v] : fields.items()) s += "," + nlohmann::json(k).dump() + ":" + v.dump();
  s += sceneMember(w) + "}\n";
  std::fputs(s.c_str(), _file);
  ++_lines;
}

std::string RunReporter::sceneMember(World& w) { return ",\"scene\":" + nlohmann::json(w.activeSceneName()).dump(); }

namespace {
// Whether o or one of its parents is marked for destruction at the end of the frame: a look-up by
// name no longer finds it, though the tree (and its revision) changes only then.
bool leaving(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->destroyed()) return true;
  return false;
}
}  // namespace

CarController* RunReporter::playerCar(World& w) {
  if (_lookupWorld != &w || _lookupRevision != w.hierarchyRevision() ||
      (_lookupCar && leaving(_lookupCar->gameObject()))) {
    GameObject* player = w.find(names::Player);
    _lookupCar = player ? player->getComponentInChildren<CarController>() : nullptr;
    _wheels.clear();
    if (_lookupCar) _wheels = _lookupCar->gameObject().getComponentsInChildren<WheelCollider>();
    _lookupWorld = &w;
    _lookupRevision = w.hierarchyRevision();
  }
  return _lookupCar;
}

void RunReporter::watchStuck(World& w) {
  CarController* car = playerCar(w);
  // A new scene brings a new car that starts free: a stuck run ends with its scene.
  if (car != _car) {
    if (_wasStuck) event(w, "stuckEnd");
    _car = car;
    _wasStuck = false;
  }
  if (!car || car->IsStuck == _wasStuck) return;
  _wasStuck = car->IsStuck;
  event(w, _wasStuck ? "stuckBegin" : "stuckEnd");
}

void RunReporter::post(World& w, const std::string& kind, const nlohmann::json& fields) {
  if (auto* r = w.system<RunReporter>()) r->event(w, kind, fields);
}

void RunReporter::writeLine(World& w, double time) {
  if (!_file) return;
  std::string s = "{\"time\":";
  append(s, 3, time);
  CarController* car = playerCar(w);
  if (!car) {
    s += ",\"car\":null" + sceneMember(w) + "}\n";
  } else {
    const Transform& t = car->transform();
    Vec3 p = t.position();
    Vec3 f = t.forward();
    double heading = std::atan2(double(f.x), double(f.z)) * 180.0 / 3.14159265358979323846;
    if (heading < 0) heading += 360;
    s += ",\"position\":[";
    append(s, 4, p.x);
    s += ",";
    append(s, 4, p.y);
    s += ",";
    append(s, 4, p.z);
    s += "],\"heading\":";
    append(s, 2, heading);
    s += ",\"ScaledSpeed\":";
    append(s, 3, car->ScaledSpeed);
    s += ",\"Acceleration\":";
    append(s, 2, car->Acceleration);
    s += std::string(",\"IsStuck\":") + (car->IsStuck ? "true" : "false");
    s += ",\"wheels\":[";
    bool first = true;
    for (WheelCollider* wc : _wheels) {
      WheelHit hit;
      bool grounded = wc->getGroundHit(hit);
      if (!first) s += ",";
      first = false;
      s += "{\"name\":\"" + wc->gameObject().name() + "\",\"grounded\":" + (grounded ? "true" : "false");
      s += ",\"forwardSlip\":";
      append(s, 4, grounded ? hit.forwardSlip : 0.0);
      s += ",\"sidewaysSlip\":";
      append(s, 4, grounded ? hit.sidewaysSlip : 0.0);
      s += "}";
    }
    s += "]" + sceneMember(w) + "}\n";
  }
  std::fputs(s.c_str(), _file);
  std::fflush(_file);
  ++_lines;
}

}  // namespace cr
