#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace cr {
namespace {

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    ScriptEvent e;
    e.line = lineNo;
    if (!parseNumber(tok[0], e.time) || e.time < 0) return fail("expected a time in seconds, got '" + tok[0] + "'");
    if (tok.size() < 2) return fail("expected a verb after the time");
    const std::string& verb = tok[1];
    std::size_t i = 2;
    if (verb == "down" || verb == "move" || verb == "up" || verb == "click") {
      e.verb = verb == "down" ? ScriptEvent::Verb::Down
               : verb == "move" ? ScriptEvent::Verb::Move
               : verb == "up"   ? ScriptEvent::Verb::Up
                                : ScriptEvent::Verb::Click;
      if (i < tok.size() && tok[i].size() > 1 && tok[i][0] == 'f' && std::isdigit(static_cast<unsigned char>(tok[i][1]))) {
        double f;
        if (!parseNumber(tok[i].substr(1), f) || f < 0 || f > 9) return fail("finger must be f0 to f9");
        e.finger = int(f);
        ++i;
      }
      if (i < tok.size() && tok[i][0] == '@') {
        e.target = tok[i].substr(1);
        if (e.target.empty()) return fail("'@' must be followed by an object name");
        e.hasPosition = true;
        ++i;
      } else if (i + 1 < tok.size()) {
        double x, y;
        if (!parseNumber(tok[i], x) || !parseNumber(tok[i + 1], y)) return fail("expected a position X Y or @Name");
        e.position = {float(x), float(y)};
        e.hasPosition = true;
        i += 2;
      }
      if (!e.hasPosition && e.verb != ScriptEvent::Verb::Up) return fail("'" + verb + "' needs a position X Y or @Name");
    } else if (verb == "key") {
      if (tok.size() < 4) return fail("expected 'key down|up|press NAME'");
      if (tok[2] == "down") e.verb = ScriptEvent::Verb::KeyDown;
      else if (tok[2] == "up") e.verb = ScriptEvent::Verb::KeyUp;
      else if (tok[2] == "press") e.verb = ScriptEvent::Verb::KeyPress;
      else return fail("expected 'key down|up|press NAME'");
      e.name = tok[3];
      i = 4;
    } else if (verb == "axis" || verb == "button") {
      double v;
      if (tok.size() < 4 || !parseNumber(tok[3], v)) return fail("expected '" + verb + " NAME VALUE'");
      e.verb = verb == "axis" ? ScriptEvent::Verb::Axis : ScriptEvent::Verb::Button;
      e.name = tok[2];
      e.value = float(std::clamp(v, -1.0, 1.0));
      i = 4;
    } else {
      return fail("unknown verb '" + verb + "'");
    }
    if (i < tok.size()) return fail("unexpected '" + tok[i] + "'");
    script.events.push_back(std::move(e));
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto s = parse(ss.str(), error);
  if (!s) error = path + ": " + error;
  return s;
}

void InputScriptPlayer::attach(World& world) {
  world.input().setSource([this](World& w, Input& in) { feed(w, in); });
}

Vec2 InputScriptPlayer::positionOf(World& world, const ScriptEvent& e, int finger) {
  if (!e.target.empty()) {
    GameObject* o = world.find(e.target);
    RectTransform* rt = o ? o->getComponent<RectTransform>() : nullptr;
    if (!rt) {
      log::error("input script line " + std::to_string(e.line) + ": no user-interface object named '" + e.target + "'");
      return _fingers[finger];
    }
    return rt->screenRect().center();
  }
  if (e.hasPosition) return e.position;
  return _fingers[finger];
}

void InputScriptPlayer::feed(World& world, Input& input) {
  for (InputEvent& e : _later) input.push(e);
  _later.clear();
  const double now = world.time().unscaledTime;
  using K = InputEvent::Kind;
  while (_next < _script.events.size() && _script.events[_next].time <= now + 1e-9) {
    const ScriptEvent& e = _script.events[_next++];
    switch (e.verb) {
      case ScriptEvent::Verb::Down:
      case ScriptEvent::Verb::Move:
      case ScriptEvent::Verb::Up: {
        Vec2 p = positionOf(world, e, e.finger);
        _fingers[e.finger] = p;
        K k = e.verb == ScriptEvent::Verb::Down ? K::TouchDown : e.verb == ScriptEvent::Verb::Move ? K::TouchMove : K::TouchUp;
        input.push({k, e.finger, p, {}, 0});
        break;
      }
      case ScriptEvent::Verb::Click: {
        Vec2 p = positionOf(world, e, e.finger);
        _fingers[e.finger] = p;
        input.push({K::TouchDown, e.finger, p, {}, 0});
        _later.push_back({K::TouchUp, e.finger, p, {}, 0});
        break;
      }
      case ScriptEvent::Verb::KeyDown: input.push({K::KeyDown, 0, {}, e.name, 0}); break;
      case ScriptEvent::Verb::KeyUp: input.push({K::KeyUp, 0, {}, e.name, 0}); break;
      case ScriptEvent::Verb::KeyPress:
        input.push({K::KeyDown, 0, {}, e.name, 0});
        _later.push_back({K::KeyUp, 0, {}, e.name, 0});
        break;
      case ScriptEvent::Verb::Axis: input.push({K::GamepadAxis, 0, {}, e.name, e.value}); break;
      case ScriptEvent::Verb::Button: input.push({K::GamepadButton, 0, {}, e.name, e.value}); break;
    }
  }
}

}  // namespace cr
