/*
 * Finds component types by name or C++ type, creates components and calls their methods by name,
 * and converts JSON to and from checked field values. Loaders report problems through
 * LoadContext::fail, so a false result has already been reported. Events join the two halves:
 * loading checks each call against the global registry, and invoke looks it up again through
 * ComponentRegistry::call. Types must therefore be registered before events that name them are
 * loaded.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

// Builds "FILE: object 'O', field 'F': WHAT", without the field part when no field is set. With an
// errors list the message is only collected there; without one it is logged at once and counted in
// _logged.
void LoadContext::fail(const std::string& what) const {
  std::string msg(file);
  msg.append(": object '").append(object).append("'");
  if (!field.empty()) msg.append(", field '").append(field).append("'");
  msg.append(": ").append(what);
  if (errors) {
    errors->push_back(msg);
  } else {
    ++_logged;
    log::error(msg);
  }
}

namespace {
// A number as a file would write it, for messages ("1e+308", "-5", "0.5").
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
}  // namespace

// A non-empty list of allowed values replaces min and max entirely.
bool FieldRange::allows(double v) const {
  if (!only.empty()) return std::find(only.begin(), only.end(), v) != only.end();
  // The comparisons are negated so that NaN, for which each of them is false, is turned down.
  if (minExclusive ? !(v > min) : !(v >= min)) return false;
  return v <= max;
}

std::string FieldRange::describe() const {
  if (!only.empty()) {
    std::string s = "one of ";
    for (std::size_t i = 0; i < only.size(); ++i) s += (i ? ", " : "") + std::to_string(only[i]);
    return s;
  }
  // An infinite end is left out of the text: min 0 without a max reads ">= 0", and max 5 without a
  // min reads "<= 5".
  if (std::isinf(max)) return (minExclusive ? "> " : ">= ") + numberText(min);
  if (std::isinf(min)) return "<= " + numberText(max);
  return numberText(min) + " to " + numberText(max);
}

bool checkRangeValue(double v, const FieldRange& r, LoadContext& c) {
  if (r.allows(v)) return true;
  c.fail("must be " + r.describe() + " (got " + numberText(v) + ")");
  return false;
}

// Writes out only on success. Integers too big for the target are refused here, before a caller
// narrows the result.
bool loadInteger(const Json& j, int64_t lo, uint64_t hi, int64_t& out, LoadContext& c) {
  if (!j.is_number_integer()) {
    c.fail("expected an integer");
    return false;
  }
  // The JSON parser stores non-negative integers as unsigned, so these are checked against hi and
  // negative ones against lo. This relies on lo being 0 or less.
  bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= hi : j.get<int64_t>() >= lo;
  if (!fits) {
    c.fail("integer " + j.dump() + " does not fit (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
    return false;
  }
  // A value above the int64_t maximum wraps to a negative one with the same bits (2^64 - 1 becomes
  // -1), so a caller with an unsigned 64-bit field must cast it back.
  out = j.is_number_unsigned() ? int64_t(j.get<uint64_t>()) : j.get<int64_t>();
  return true;
}

bool loadFinite(const Json& j, bool asDouble, double& out, LoadContext& c) {
  if (!j.is_number()) {
    c.fail("expected a number");
    return false;
  }
  double v = j.get<double>();
  // 1e308 is finite as a double but not as a float, so the test uses the precision the field will
  // have. out still receives the double, and the caller narrows it.
  if (!std::isfinite(asDouble ? v : double(float(v)))) {
    c.fail("number " + j.dump() + " is out of range (not a finite " + (asDouble ? "double" : "float") + ")");
    return false;
  }
  out = v;
  return true;
}

// The first match wins. The pointer refers into fields and is valid only while that container is
// not changed.
const FieldInfo* ComponentType::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const MethodInfo* ComponentType::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Built on first use, so code that runs during static initialization can already reach it.
ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry r;
  return r;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = _byName.find(name);
  return it == _byName.end() ? nullptr : it->second;
}
// Matches the exact type: a class derived from a registered one is not found through its base.
const ComponentType* ComponentRegistry::find(std::type_index t) const {
  auto it = _byType.find(t);
  return it == _byType.end() ? nullptr : it->second;
}
const ComponentType* ComponentRegistry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

// An unknown name gives null without a log line, so the caller has to report it.
Component* ComponentRegistry::create(GameObject& obj, std::string_view name) const {
  const ComponentType* t = find(name);
  if (!t) return nullptr;
  return obj.attach(t->create(), t->hooks, t->name);
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : _types) out.push_back(n);
  return out;
}

// Runs a method chosen by name on the target. Each way of failing logs one error and returns
// false; nothing is thrown here for a missing target, method or component.
bool ComponentRegistry::call(GameObject* target, const std::string& typeName, const std::string& method,
                             const EventArg& arg) const {
  if (!target || target->destroyed()) {
    log::error("Bound call " + typeName + "." + method + " has no target object");
    return false;
  }
  const ComponentType* t = find(typeName);
  // m is null for an unknown type as well as an unknown method, so past the check below t can be
  // used too.
  const MethodInfo* m = t ? t->method(method) : nullptr;
  if (!m) {
    log::error("Bound call " + typeName + "." + method + " is not a registered method");
    return false;
  }
  for (auto& c : target->components()) {
    Component& component = *c;  // dereferenced once, outside typeid
    // Only a live component of exactly this type counts; if the object has two, the first one gets
    // the call.
    if (component.destroyed() || std::type_index(typeid(component)) != t->type) continue;
    m->call(component, arg);
    // Return at once: the call may have changed the component list this loop walks.
    return true;
  }
  log::error("Bound call " + typeName + "." + method + ": object '" + target->name() + "' has no " + typeName);
  return false;
}

void logBadBoundArgument(const Component& c, const std::string& method) {
  log::error("Bound call " + c.typeName() + "." + method + " got an argument of the wrong type");
}

void Event::invoke(const EventArg& value) const {
  // Copy first: a call may load a scene or change the bindings.
  auto bindings_ = bindings;
  // The listeners are copied before the first binding runs, so one that a binding adds is first
  // called by the next invoke.
  auto listeners = _listeners;
  for (const EventBinding& b : bindings_) {
    ComponentRegistry& r = ComponentRegistry::global();
    // A dynamic binding gets the value passed to invoke, others their stored argument. The result
    // is ignored, so one failed call does not stop the rest.
    r.call(b.target, b.typeName, b.method, b.dynamic ? value : b.arg);
  }
  for (auto& f : listeners) f(value);
}

// Fills out as it goes, so a failure at the third number leaves the first two written. Pass a
// scratch array and copy it on success, as the Color loader does.
bool loadFloats(const Json& j, float* out, int n, LoadContext& c) {
  if (!j.is_array() || int(j.size()) != n) {
    c.fail("expected an array of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[std::size_t(i)].is_number()) {
      c.fail("expected an array of " + std::to_string(n) + " numbers");
      return false;
    }
    double v = 0;
    if (!loadFinite(j[std::size_t(i)], false, v, c)) return false;
    out[i] = float(v);
  }
  return true;
}

// Takes three numbers (alpha becomes 1) or four; v keeps its old value if any of them fails.
void FieldCodec<Color>::load(Color& v, const Json& j, LoadContext& c) {
  float f[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {  // opaque
    if (loadFloats(j, f, 3, c)) v = {f[0], f[1], f[2], 1};
    return;
  }
  if (loadFloats(j, f, 4, c)) v = {f[0], f[1], f[2], f[3]};
}

// No object, no refOf function and an empty id are all saved as null, which loads back as no
// object without an error.
Json FieldCodec<GameObject*>::save(const GameObject* v, SaveContext& s) {
  if (!v || !s.refOf) return nullptr;
  std::string r = s.refOf(v);
  return r.empty() ? Json(nullptr) : Json(r);
}
void FieldCodec<GameObject*>::load(GameObject*& v, const Json& j, LoadContext& c) {
  // Cleared first, so a bad reference leaves null and not the previous pointer.
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) return c.fail("expected an object reference (an id)");
  std::string ref = j.get<std::string>();
  if (c.resolve) v = c.resolve(ref);
  if (!v) c.fail("reference to a missing object '" + ref + "'");
}

Json FieldCodec<EventArg>::save(const EventArg& v, SaveContext& s) {
  // Objects are wrapped as {"ref": id} to tell them from plain strings. A component is saved as
  // its game object, so it comes back as a GameObject pointer.
  return std::visit(
      [&](auto&& a) -> Json {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, GameObject*>) return Json{{"ref", FieldCodec<GameObject*>::save(a, s)}};
        else if constexpr (std::is_same_v<T, Component*>)
          return Json{{"ref", FieldCodec<GameObject*>::save(a ? &a->gameObject() : nullptr, s)}};
        else return a;
      },
      v);
}
// The JSON type picks the held type: 3 loads as int, 3.0 as float. Integers must be tested first
// because is_number() accepts them too.
void FieldCodec<EventArg>::load(EventArg& v, const Json& j, LoadContext& c) {
  if (j.is_null()) v = std::monostate{};
  else if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer()) {
    int64_t x = 0;
    if (loadInteger(j, std::numeric_limits<int>::min(), uint64_t(std::numeric_limits<int>::max()), x, c)) v = int(x);
  } else if (j.is_number()) {
    double x = 0;
    if (loadFinite(j, false, x, c)) v = float(x);
  } else if (j.is_string()) v = j.get<std::string>();
  else if (j.is_object() && j.size() == 1 && j.contains("ref")) {
    GameObject* o = nullptr;
    FieldCodec<GameObject*>::load(o, j["ref"], c);
    v = o;
  } else c.fail("unsupported call argument");
}

Json FieldCodec<Event>::save(const Event& v, SaveContext& s) {
  Json a = Json::array();
  for (auto& b : v.bindings) {
    Json o{{"target", FieldCodec<GameObject*>::save(b.target, s)}, {"call", b.typeName + "." + b.method}};
    if (!std::holds_alternative<std::monostate>(b.arg)) o["arg"] = FieldCodec<EventArg>::save(b.arg, s);
    if (b.dynamic) o["dynamic"] = true;
    a.push_back(o);
  }
  return a;
}
// Stops at the first malformed call and keeps those before it: if the second of three is bad, only
// the first remains. A value that is not an array leaves the old bindings alone.
void FieldCodec<Event>::load(Event& v, const Json& j, LoadContext& c) {
  if (!j.is_array()) return c.fail("expected an array of calls");
  v.bindings.clear();
  for (auto& e : j) {
    if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
      return c.fail("a call needs \"target\" and \"call\": \"Type.Method\"");
    // Unknown keys are refused so that a misspelt one is reported instead of silently ignored.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg" && it.key() != "dynamic")
        return c.fail("unknown key '" + it.key() + "' in a call (target, call, arg, dynamic)");
    if (e.contains("dynamic") && !e["dynamic"].is_boolean()) return c.fail("\"dynamic\" must be true or false");
    EventBinding b;
    // A missing target object is reported, but the binding is still added with a null target;
    // invoking it then logs an error.
    if (e.contains("target")) FieldCodec<GameObject*>::load(b.target, e["target"], c);
    std::string call = e["call"].get<std::string>();
    // Splits at the first dot: "Door.Open" gives type "Door" and method "Open".
    auto dot = call.find('.');
    if (dot == std::string::npos) return c.fail("call '" + call + "' is not Type.Method");
    b.typeName = call.substr(0, dot);
    b.method = call.substr(dot + 1);
    const ComponentType* t = ComponentRegistry::global().find(b.typeName);
    if (!t || !t->method(b.method)) return c.fail("call '" + call + "' names no registered method");
    // The target must already have its component at this point, so components have to be attached
    // before events that call them are loaded.
    if (b.target && !b.target->getComponentByTypeName(b.typeName))
      return c.fail("call '" + call + "': target '" + b.target->name() + "' has no " + b.typeName);
    if (e.contains("arg")) FieldCodec<EventArg>::load(b.arg, e["arg"], c);
    if (e.contains("dynamic")) b.dynamic = e["dynamic"].get<bool>();
    v.bindings.push_back(std::move(b));
  }
}

}  // namespace cr
