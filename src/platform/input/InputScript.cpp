/*
 * Turns a text timeline into input events and plays them by the world's unscaled clock. Parsing
 * rejects the whole script at its first bad line, so a parsed script holds only known key, axis
 * and button names and fingers 0 to 9. The player attaches itself as the input source, which
 * Input::beginFrame calls before it applies its queue, so events fed in a frame take effect in
 * that frame. It walks the sorted events once and carries the release half of clicks and key
 * presses into the next frame. Named targets are looked up when their event plays, not while
 * parsing.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"

namespace cr {
namespace {

// A run lasts at most INT_MAX frames of 1/60 s; a later event could never happen.
constexpr double kMaxScriptTime = double(INT_MAX) / 60.0;

// The whole word must be a number: "0.5s" fails because strtod stops at the s, and "inf", "nan" or
// an overflowing "1e999" fail on isfinite. out may be changed even on failure.
bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Key names as the platform reports them (lower case), those a script can write as one word.
const std::set<std::string>& keyNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {"space",  "escape",   "return", "tab",  "backspace", "delete", "insert", "home", "end",
                               "pageup", "pagedown", "up",     "down", "left",      "right",  "-",      "=",    "[",
                               "]",      "\\",       ";",      "'",    ",",         ".",      "/",      "`"};
    for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) n.insert(std::string(1, c));
    for (int f = 1; f <= 12; ++f) n.insert("f" + std::to_string(f));
    return n;
  }();
  return names;
}

const std::set<std::string>& axisNames() {
  static const std::set<std::string> names = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  return names;
}

const std::set<std::string>& buttonNames() {
  static const std::set<std::string> names = {"a",
                                              "b",
                                              "x",
                                              "y",
                                              "back",
                                              "guide",
                                              "start",
                                              "leftstick",
                                              "rightstick",
                                              "leftshoulder",
                                              "rightshoulder",
                                              "dpup",
                                              "dpdown",
                                              "dpleft",
                                              "dpright"};
  return names;
}

}  // namespace

std::string printable(const std::string& s) {
  std::string out;
  // unsigned char keeps bytes from 0x80 up positive, so c >> 4 stays a valid index into hex. A
  // newline (0x0a) becomes \x0a.
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

namespace {
// A key going down; Backspace also erases one character of typed text, as the window's does.
void pushKeyDown(Input& input, const std::string& name) {
  input.push({InputEvent::Kind::KeyDown, 0, {}, name, 0});
  if (name == "backspace") input.push({InputEvent::Kind::Text, 0, {}, "\b", 0});
}
}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Captures lineNo by reference, so the message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // Cut before splitting into words, so a '#' ends the text of 'type' too. A line left empty is
    // skipped but still counted.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    ScriptEvent e;
    e.line = lineNo;
    if (!parseNumber(tok[0], e.time) || e.time < 0)
      return fail("expected a time in seconds, got '" + printable(tok[0]) + "'");
    if (e.time > kMaxScriptTime)
      return fail("time " + printable(tok[0]) + " s is beyond the longest run (" + std::to_string(INT_MAX) +
                  " frames of 1/60 s)");
    if (tok.size() < 2) return fail("expected a verb after the time");
    const std::string& verb = tok[1];
    // i is the first word not yet used. Each verb moves it past its own words, and the check after
    // the branches rejects any left over.
    std::size_t i = 2;
    if (verb == "down" || verb == "move" || verb == "up" || verb == "click") {
      e.verb = verb == "down"   ? ScriptEvent::Verb::Down
               : verb == "move" ? ScriptEvent::Verb::Move
               : verb == "up"   ? ScriptEvent::Verb::Up
                                : ScriptEvent::Verb::Click;
      // No decimal number starts with f, so this optional word cannot be mistaken for a position.
      // "f1" is finger 1; "f12" is an error.
      if (i < tok.size() && tok[i].size() > 1 && tok[i][0] == 'f' &&
          std::isdigit(static_cast<unsigned char>(tok[i][1]))) {
        if (tok[i].size() != 2) return fail("finger must be f0 to f9, got '" + printable(tok[i]) + "'");
        e.finger = tok[i][1] - '0';
        ++i;
      }
      if (i < tok.size() && tok[i][0] == '@') {
        e.target = tok[i].substr(1);
        if (e.target.empty()) return fail("'@' must be followed by an object name");
        e.hasPosition = true;
        ++i;
      } else if (i + 1 < tok.size()) {
        // Reached only with two words left. A lone number stays unused, so "up 5" fails as
        // unexpected and "down 5" as lacking a position.
        double x, y;
        if (!parseNumber(tok[i], x) || !parseNumber(tok[i + 1], y)) return fail("expected a position X Y or @Name");
        e.position = {float(x), float(y)};
        e.hasPosition = true;
        i += 2;
      }
      // 'up' may omit its position, because positionOf falls back on where the finger last was.
      if (!e.hasPosition && e.verb != ScriptEvent::Verb::Up)
        return fail("'" + verb + "' needs a position X Y or @Name");
    } else if (verb == "key") {
      if (tok.size() < 4) return fail("expected 'key down|up|press NAME'");
      if (tok[2] == "down") e.verb = ScriptEvent::Verb::KeyDown;
      else if (tok[2] == "up") e.verb = ScriptEvent::Verb::KeyUp;
      else if (tok[2] == "press") e.verb = ScriptEvent::Verb::KeyPress;
      else return fail("expected 'key down|up|press NAME'");
      e.name = tok[3];
      if (!keyNames().count(e.name)) return fail("unknown key '" + printable(e.name) + "'");
      i = 4;
    } else if (verb == "type") {
      // The words after the verb, joined by one space; control characters are not text.
      if (tok.size() < 3) return fail("expected 'type TEXT'");
      e.verb = ScriptEvent::Verb::Type;
      for (std::size_t w = 2; w < tok.size(); ++w) e.name += (w > 2 ? " " : "") + tok[w];
      // Bytes from 0x80 up pass, so UTF-8 text is accepted; as plain char they could be negative
      // and fail the test for control characters.
      for (unsigned char c : e.name)
        if (c < 0x20 || c == 0x7f) return fail("'type' takes printable text");
      i = tok.size();
    } else if (verb == "axis" || verb == "button") {
      double v;
      if (tok.size() < 4 || !parseNumber(tok[3], v)) return fail("expected '" + verb + " NAME VALUE'");
      e.verb = verb == "axis" ? ScriptEvent::Verb::Axis : ScriptEvent::Verb::Button;
      e.name = tok[2];
      if (verb == "axis" && !axisNames().count(e.name)) return fail("no gamepad axis '" + printable(e.name) + "'");
      if (verb == "button" && !buttonNames().count(e.name))
        return fail("no gamepad button '" + printable(e.name) + "'");
      // Out-of-range values are clamped, not rejected: "axis leftx 3" plays as 1. Input takes a
      // button as pressed only above 0.5.
      e.value = float(std::clamp(v, -1.0, 1.0));
      i = 4;
    } else {
      return fail("unknown verb '" + printable(verb) + "'");
    }
    if (i < tok.size()) return fail("unexpected '" + printable(tok[i]) + "'");
    script.events.push_back(std::move(e));
  }
  // Lines may come in any order of time, but feed stops at the first event still ahead and so
  // needs them ascending. Stability keeps file order at equal times: a 'down' written before a
  // 'move' at 0.50 also plays before it.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::string why;
  std::optional<std::string> text = readFile(path, kMaxFileBytes, &why);
  if (!text) {
    error = "cannot read the input script: " + printable(why);
    return std::nullopt;
  }
  auto s = parse(*text, error);
  if (!s) error = printable(path) + ": " + error;
  return s;
}

namespace {
ScriptTargetLocator& targetLocator() {
  static ScriptTargetLocator locator;  // a function-local static: set during static initialisation
  return locator;
}
}  // namespace

// An empty locator is allowed: positionOf tests for it and treats the name as not found.
void setScriptTargetLocator(ScriptTargetLocator locator) { targetLocator() = std::move(locator); }

void InputScriptPlayer::attach(World& world) {
  // The source holds this player's address, so a copy or a moved-to player is not the one being
  // fed.
  world.input().setSource([this](World& w, Input& in) { feed(w, in); });
}

// Tries the named object, then the written position, then the finger's last one. A finger that has
// not played yet gets a default Vec2 from the map.
Vec2 InputScriptPlayer::positionOf(World& world, const ScriptEvent& e, int finger) {
  if (!e.target.empty()) {
    std::optional<Vec2> at = targetLocator() ? targetLocator()(world, e.target) : std::nullopt;
    if (!at) {
      std::string msg = "input script line " + std::to_string(e.line) + ": no user-interface object named '" +
                        printable(e.target) + "'";
      log::error(msg);
      // Each miss is logged, but only the first is kept. The event still plays, at the finger's
      // last position.
      if (_error.empty()) _error = msg;
      return _fingers[finger];
    }
    return *at;
  }
  if (e.hasPosition) return e.position;
  return _fingers[finger];
}

void InputScriptPlayer::feed(World& world, Input& input) {
  // Last frame's releases go first, so a key or finger pressed again in this frame ends up down.
  // The list is emptied before the loop, so releases added there wait for the next frame.
  for (InputEvent& e : _later) input.push(e);
  _later.clear();
  const double now = world.time().unscaledTime;
  using K = InputEvent::Kind;
  // A slow frame plays all events that have come due: going from 0.90 to 1.00 s plays those at
  // 0.95 and 1.00 together. The 1e-9 margin keeps rounding in the clock from delaying an event by
  // a frame.
  while (_next < _script.events.size() && _script.events[_next].time <= now + 1e-9) {
    const ScriptEvent& e = _script.events[_next++];
    switch (e.verb) {
      case ScriptEvent::Verb::Down:
      case ScriptEvent::Verb::Move:
      case ScriptEvent::Verb::Up: {
        Vec2 p = positionOf(world, e, e.finger);
        // Remembered for a later event of this finger that has no position of its own.
        _fingers[e.finger] = p;
        K k = e.verb == ScriptEvent::Verb::Down   ? K::TouchDown
              : e.verb == ScriptEvent::Verb::Move ? K::TouchMove
                                                  : K::TouchUp;
        input.push({k, e.finger, p, {}, 0});
        break;
      }
      case ScriptEvent::Verb::Click: {
        Vec2 p = positionOf(world, e, e.finger);
        _fingers[e.finger] = p;
        input.push({K::TouchDown, e.finger, p, {}, 0});
        // Sent together with the down, the up would overwrite Began with Ended before game code
        // could see the touch start.
        _later.push_back({K::TouchUp, e.finger, p, {}, 0});
        break;
      }
      case ScriptEvent::Verb::KeyDown: pushKeyDown(input, e.name); break;
      case ScriptEvent::Verb::KeyUp: input.push({K::KeyUp, 0, {}, e.name, 0}); break;
      case ScriptEvent::Verb::KeyPress:
        pushKeyDown(input, e.name);
        // With both halves in one frame, key() would never read true, because Input applies the
        // whole queue before game code looks.
        _later.push_back({K::KeyUp, 0, {}, e.name, 0});
        break;
      case ScriptEvent::Verb::Type: input.push({K::Text, 0, {}, e.name, 0}); break;
      case ScriptEvent::Verb::Axis: input.push({K::GamepadAxis, 0, {}, e.name, e.value}); break;
      case ScriptEvent::Verb::Button: input.push({K::GamepadButton, 0, {}, e.name, e.value}); break;
    }
  }
}

}  // namespace cr
