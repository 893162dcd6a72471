#pragma once
// A scripted input timeline, so tests, benchmarks and bug reports drive the real game the way a
// player does. One event a line; '#' starts a comment; times are real seconds from the start:
//   0.50 down 960 540            finger 0 touches the screen at pixel (960, 540), origin bottom-left
//   0.50 down @Accelerator       ... at the centre of the named user-interface object
//   0.80 move 1100 540           the finger moves (also "move @Name")
//   1.20 up                      the finger lifts (at its last position, or "up X Y" / "up @Name")
//   1.50 click @PauseButton      a tap: down now, up one frame later
//   2.00 key down space          a key goes down (names: a-z 0-9 f1-f12 up down left right space
//                                escape return tab backspace ...; an unknown name is an error)
//   2.40 key up space
//   2.50 key press r             down now, up one frame later
//   2.60 type Ann Lee            text typed into a focused text field ("key press backspace" erases)
//   3.00 axis leftx -0.5         a gamepad axis (-1..1): leftx lefty rightx righty lefttrigger
//                                righttrigger; "button a 1" / "button a 0" for buttons (a b x y back
//                                guide start leftstick rightstick leftshoulder rightshoulder dp...)
// A touch verb may name another finger: "down f1 400 300", "move f1 420 300", "up f1".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace cr {

struct ScriptEvent {
  double time = 0;
  enum class Verb { Down, Move, Up, Click, KeyDown, KeyUp, KeyPress, Axis, Button, Type } verb = Verb::Down;
  int finger = 0;
  bool hasPosition = false;
  Vec2 position;
  std::string target;  // named object, when the position is "@Name"
  std::string name;    // key, axis or button; the text of "type"
  float value = 0;
  int line = 0;
};

struct InputScript {
  static constexpr std::size_t kMaxFileBytes = 4u << 20;  // a script is a few kB; more is not a script

  std::vector<ScriptEvent> events;  // sorted by time (stable)
  // Parses the text; on error returns nullopt and sets error to "line N: reason" (control bytes of
  // the line shown as \xNN, never raw).
  static std::optional<InputScript> parse(const std::string& text, std::string& error);
  // Reads a regular file of at most kMaxFileBytes (a device or a folder is an error) and parses it.
  static std::optional<InputScript> load(const std::string& path, std::string& error);
};

// Text from a script or a path, safe to print: bytes outside printable ASCII become \xNN.
std::string printable(const std::string& s);

// Where "@Name" points: the screen position (pixels, origin bottom-left) of the user-interface
// object of that name, nullopt when there is none. The ui module installs it (UiLayout.cpp, whose
// code is in every program that has a RectTransform to point at); until then no name is found.
using ScriptTargetLocator = std::function<std::optional<Vec2>(World& world, const std::string& name)>;
void setScriptTargetLocator(ScriptTargetLocator locator);

// Feeds a script into a world's input, frame by frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}
  // Installs itself as the world's input source; the player must outlive the world's frames.
  void attach(World& world);
  bool finished() const { return _next >= _script.events.size() && _later.empty(); }
  // The first event that could not be played ("input script line N: no user-interface object named
  // 'X'"), or empty. The event is logged as it happens; a run that must be exact can fail on this.
  const std::string& error() const { return _error; }

 private:
  void feed(World& world, Input& input);
  Vec2 positionOf(World& world, const ScriptEvent& e, int finger);
  InputScript _script;
  std::size_t _next = 0;
  std::vector<InputEvent> _later;  // second halves of clicks and key presses
  std::map<int, Vec2> _fingers;
  std::string _error;
};

}  // namespace cr
