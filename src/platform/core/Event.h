#pragma once
// What a button's click, a toggle's change or a timeline's end calls: persistent bindings loaded
// from the scene ("Type.Method" on an object, with a fixed argument or the event's own value) and
// listeners added in code. Calls go through the component registry (Registry.h).
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace cr {

class Component;
class GameObject;

// Argument of a bound call: none, int, float, string, bool, or an object or component reference.
using EventArg = std::variant<std::monostate, int, float, std::string, bool, GameObject*, Component*>;

// A persistent call: target object, "Type.Method", fixed argument (or the event's own value).
struct EventBinding {
  GameObject* target = nullptr;
  std::string typeName, method;
  EventArg arg;
  bool dynamic = false;  // pass the event's value (a toggle's bool, a slider's float) instead
};

// What a button's click or a toggle's change calls: bindings from the scene plus listeners added
// in code.
class Event {
 public:
  std::vector<EventBinding> bindings;
  void addListener(std::function<void(const EventArg&)> f) { _listeners.push_back(std::move(f)); }
  void removeAllListeners() { _listeners.clear(); }
  void invoke(const EventArg& value = {}) const;

 private:
  std::vector<std::function<void(const EventArg&)>> _listeners;
};

}  // namespace cr
