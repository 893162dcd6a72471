#pragma once
// A scripted input timeline, so tests, benchmarks and bug reports drive the real game the way a
// player does. One event a line; '#' starts a comment; times are real seconds from the start:
//   0.50 down 960 540            finger 0 touches the screen at pixel (960, 540), origin bottom-left
//   0.50 down @Accelerator       ... at the centre of the named user-interface object
//   0.80 move 1100 540           the finger moves (also "move @Name")
//   1.20 up                      the finger lifts (at its last position, or "up X Y" / "up @Name")
//   1.50 click @PauseButton      a tap: down now, up one frame later
//   2.00 key down space          a key goes down (names: up down left right w a s d space r escape ...)
//   2.40 key up space
//   2.50 key press r             down now, up one frame later
//   3.00 axis leftx -0.5         a gamepad axis (-1..1); "button a 1" / "button a 0" for buttons
// A touch verb may name another finger: "down f1 400 300", "move f1 420 300", "up f1".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace cr {

struct ScriptEvent {
  double time = 0;
  enum class Verb { Down, Move, Up, Click, KeyDown, KeyUp, KeyPress, Axis, Button } verb = Verb::Down;
  int finger = 0;
  bool hasPosition = false;
  Vec2 position;
  std::string target;  // named object, when the position is "@Name"
  std::string name;    // key, axis or button
  float value = 0;
  int line = 0;
};

struct InputScript {
  std::vector<ScriptEvent> events;  // sorted by time (stable)
  // Parses the text; on error returns nullopt and sets error to "line N: reason".
  static std::optional<InputScript> parse(const std::string& text, std::string& error);
  static std::optional<InputScript> load(const std::string& path, std::string& error);
};

// Feeds a script into a world's input, frame by frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}
  // Installs itself as the world's input source; the player must outlive the world's frames.
  void attach(World& world);
  bool finished() const { return _next >= _script.events.size() && _later.empty(); }

 private:
  void feed(World& world, Input& input);
  Vec2 positionOf(World& world, const ScriptEvent& e, int finger);
  InputScript _script;
  std::size_t _next = 0;
  std::vector<InputEvent> _later;  // second halves of clicks and key presses
  std::map<int, Vec2> _fingers;
};

}  // namespace cr
