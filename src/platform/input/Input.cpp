/*
 * Turns queued raw events into the state that game code reads during one frame. At the start of a
 * frame the source may queue its events, then whatever lasts a single frame is dropped, then the
 * queue is applied in order and emptied. Held keys, pad buttons and axis values carry over between
 * frames; presses, releases, typed text and the focus change do not. An event pushed after that
 * waits for the next frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/World.h"

namespace cr {

// World keeps its input behind FrameInput so that core does not depend on this module; the one
// place that knows both makes the Input the first time someone asks for it.
Input& World::input() {
  // The unchecked cast below relies on _input holding an Input and no other kind of FrameInput.
  if (!_input) _input = std::make_unique<Input>();
  return static_cast<Input&>(*_input);
}

void Input::beginFrame(World& world) {
  if (_source) _source(world, *this);
  // Touches that ended last frame are gone; the rest become stationary until they move.
  _touches.erase(
      std::remove_if(_touches.begin(), _touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      _touches.end());
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  _down.clear();
  _up.clear();
  _padDown.clear();
  _focusEvent = -1;
  _text.clear();
  for (const InputEvent& e : _queue) {
    switch (e.kind) {
      case InputEvent::Kind::TouchDown: {
        Touch* t = nullptr;
        for (Touch& x : _touches)
          if (x.fingerId == e.finger) t = &x;
        // A finger already listed is overwritten, so one id never has two entries.
        if (!t) {
          _touches.push_back({});
          t = &_touches.back();
        }
        *t = Touch{e.finger, e.position, {}, TouchPhase::Began};
        _lastDevice = InputDevice::Touch;
        break;
      }
      case InputEvent::Kind::TouchMove:
        for (Touch& t : _touches)
          if (t.fingerId == e.finger && t.phase != TouchPhase::Ended) {
            // Moves within a frame add up: x going 100, 110, 125 gives a delta of 25. Began is
            // kept below, so game code still sees the touch start.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        break;
      case InputEvent::Kind::TouchUp:
        for (Touch& t : _touches)
          if (t.fingerId == e.finger) {
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // The touch stays listed so that its end can be seen this frame; the next beginFrame
            // removes it.
            t.phase = TouchPhase::Ended;
          }
        break;
      case InputEvent::Kind::KeyDown:
        // Must come before the insert into _held: a repeated KeyDown for a held key is not a new
        // press.
        if (!_held.count(e.name)) _down.insert(e.name);
        _held.insert(e.name);
        _lastDevice = InputDevice::Keyboard;
        break;
      case InputEvent::Kind::KeyUp:
        // A release without an earlier press is ignored, as erase then returns 0.
        if (_held.erase(e.name)) _up.insert(e.name);
        break;
      case InputEvent::Kind::GamepadAxis:
        _padAxes[e.name] = e.value;
        if (std::fabs(e.value) > 0.5f) _lastDevice = InputDevice::Gamepad;
        break;
      case InputEvent::Kind::GamepadButton:
        if (e.value > 0.5f) {
          if (!_padButtons.count(e.name)) _padDown.insert(e.name);
          _padButtons.insert(e.name);
          _lastDevice = InputDevice::Gamepad;
        } else {
          _padButtons.erase(e.name);
        }
        break;
      case InputEvent::Kind::Focus:
        _focusEvent = e.value > 0.5f ? 1 : 0;
        world.setApplicationFocus(_focusEvent == 1);
        break;
      case InputEvent::Kind::Text: _text += e.name; break;
    }
  }
  _queue.clear();
}

const Touch* Input::touchById(int fingerId) const {
  for (const Touch& t : _touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

float Input::gamepadAxis(std::string_view name) const {
  auto it = _padAxes.find(name);
  return it == _padAxes.end() ? 0.f : it->second;
}

float Input::axis(const std::string& name) const {
  if (_axisProvider) return _axisProvider(name);
  return platformAxis(name);
}

float Input::platformAxis(const std::string& name) const {
  const Touch* t = touchById(0);
  if (!t) return 0.f;
  // A 40-pixel move this frame reads as 2.
  if (name == "Mouse X") return t->deltaPosition.x / 20.f;
  if (name == "Mouse Y") return t->deltaPosition.y / 20.f;
  return 0.f;
}

bool Input::focusChanged(bool& focused) const {
  // Without a focus event this frame, focused is left untouched.
  if (_focusEvent < 0) return false;
  focused = _focusEvent == 1;
  return true;
}

}  // namespace cr
