#pragma once
// Player input as game code reads it: touches (the mouse's left button is finger 0), keys by name,
// gamepad axes and buttons, and named axes ("Mouse X", "Mouse Y") through a replaceable provider.
// Sources (the window, a scripted timeline, a test) queue raw events; beginFrame() applies them, so
// a frame sees one consistent state. Positions are screen pixels with the origin bottom-left.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameInput.h"
#include "platform/core/Math.h"

namespace cr {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, GamepadAxis, GamepadButton, Focus, Text } kind;
  int finger = 0;
  Vec2 position;
  std::string name;  // key or gamepad axis/button name: "left", "a", "space", "leftx", "righttrigger";
                     // Text: the UTF-8 text typed, "\b" for one Backspace
  float value = 0;   // gamepad axis -1..1, button 0/1, focus 0/1
};

// What the player last used to play: a finger or the mouse on the screen, the keyboard, a gamepad.
// Texts that name a control (tips, hints) follow it.
enum class InputDevice { Touch, Keyboard, Gamepad };

class Input : public FrameInput {
 public:
  using AxisProvider = std::function<float(const std::string& axis)>;

  void push(InputEvent e) { _queue.push_back(std::move(e)); }
  // A source polled at the start of each frame before the queue is applied (a script player).
  void setSource(std::function<void(World&, Input&)> source) { _source = std::move(source); }
  void beginFrame(World& world) override;

  const std::vector<Touch>& touches() const { return _touches; }
  int touchCount() const { return int(_touches.size()); }
  const Touch* touchById(int fingerId) const;

  // Names are looked up as they are given: the driving controls ask a dozen a frame.
  bool key(std::string_view name) const { return _held.count(name) > 0; }
  bool keyDown(std::string_view name) const { return _down.count(name) > 0; }
  bool keyUp(std::string_view name) const { return _up.count(name) > 0; }
  float gamepadAxis(std::string_view name) const;
  bool gamepadButton(std::string_view name) const { return _padButtons.count(name) > 0; }
  bool gamepadButtonDown(std::string_view name) const { return _padDown.count(name) > 0; }

  // Named axes. The default reads "Mouse X"/"Mouse Y" as finger 0's movement this frame in
  // reference pixels / 20 (a swipe across the screen is a few units); unknown names read 0.
  float axis(const std::string& name) const;
  // The engine's own value of a named axis, whatever provider is installed (a provider that
  // handles touches itself falls back to it when no finger is down).
  float platformAxis(const std::string& name) const;
  void setAxisProvider(AxisProvider p) { _axisProvider = std::move(p); }
  void resetAxisProvider() { _axisProvider = nullptr; }

  bool focusChanged(bool& focused) const;

  // The device of the latest press: a touch going down, a key going down, a gamepad button or an
  // axis pushed past half way (a resting stick's drift does not count). Touch until anything is
  // pressed; kept across scene loads.
  InputDevice lastDevice() const { return _lastDevice; }

  // Text typed this frame, UTF-8, in typing order (keyboard layout and dead keys applied by the
  // window); each "\b" in it is one press of Backspace, key repeats included. Empty most frames.
  const std::string& textTyped() const { return _text; }

 private:
  std::vector<InputEvent> _queue;
  std::function<void(World&, Input&)> _source;
  std::vector<Touch> _touches;
  std::set<std::string, std::less<>> _held, _down, _up;
  std::map<std::string, float, std::less<>> _padAxes;
  std::set<std::string, std::less<>> _padButtons, _padDown;
  AxisProvider _axisProvider;
  int _focusEvent = -1;  // -1 none this frame, else 0/1
  std::string _text;
  InputDevice _lastDevice = InputDevice::Touch;
};

}  // namespace cr
