#pragma once
// The component registry: each component type's name, factory, serialisable fields (under the
// names scenes use) and the methods that buttons, toggles and sliders may call with one optional
// argument. Every subsystem folder registers its components in one registration file.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RefArray.h"
#include "platform/core/RegistryFwd.h"

namespace cr {

// Resolves references while a file is loaded; collects errors naming file, object and field.
struct LoadContext {
  World* world = nullptr;
  AssetStore* assets = nullptr;
  std::function<GameObject*(const std::string& ref)> resolve;  // nullptr if unknown
  // Views of strings that outlive the context (the loader's file name, object path, JSON key).
  std::string_view file, object, field;
  std::vector<std::string>* errors = nullptr;
  void fail(const std::string& what) const;
  std::size_t errorCount() const { return errors ? errors->size() : _logged; }

 private:
  mutable std::size_t _logged = 0;  // failures sent to the log when there is no error list
};

// The values a numeric field may take (each number of a vector or list field). Every number a file
// gives must be finite and fit the field's type; a range narrows that further. The default allows
// any such value, so registrations without one keep their old behaviour.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExclusive = false;  // min itself not allowed (positive quantities)
  std::vector<int> only;      // enumerations with gaps: the allowed values

  static FieldRange positive() { return {0, std::numeric_limits<double>::infinity(), true, {}}; }
  static FieldRange atLeast(double lo) { return {lo, std::numeric_limits<double>::infinity(), false, {}}; }
  static FieldRange between(double lo, double hi) { return {lo, hi, false, {}}; }
  static FieldRange oneOf(std::vector<int> values) {
    return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), false,
            std::move(values)};
  }
  bool unlimited() const { return std::isinf(min) && std::isinf(max) && only.empty(); }
  bool allows(double v) const;
  std::string describe() const;  // "> 0", "0 to 8", "one of 0, 1, 2, 4"
};

// Checks a loaded value against a field's range; adds an error and returns false when outside.
bool checkRangeValue(double v, const FieldRange& r, LoadContext& c);
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class M>
bool checkRange(const M& v, const FieldRange& r, LoadContext& c) {
  if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) return checkRangeValue(double(v), r, c);
  else if constexpr (std::is_enum_v<M>) return checkRangeValue(double(std::underlying_type_t<M>(v)), r, c);
  else if constexpr (std::is_same_v<M, Vec2>) return checkRangeValue(v.x, r, c) && checkRangeValue(v.y, r, c);
  else if constexpr (std::is_same_v<M, Vec3>)
    return checkRangeValue(v.x, r, c) && checkRangeValue(v.y, r, c) && checkRangeValue(v.z, r, c);
  else if constexpr (IsStdVector<M>::value) {
    for (const auto& e : v)
      if (!checkRange(e, r, c)) return false;
    return true;
  } else {
    return true;  // other field types check their values in their codec
  }
}

// Turns references into text while a tree is written.
struct SaveContext {
  std::function<std::string(const GameObject*)> refOf;  // "" for none
};

struct FieldInfo {
  std::string name;
  std::function<Json(const void* obj, SaveContext&)> save;
  std::function<void(void* obj, const Json&, LoadContext&)> load;
  FieldRange range;  // checked by load
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&, const EventArg&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

template <class C>
class TypeBuilder;

class ComponentRegistry {
 public:
  template <class C>
  TypeBuilder<C> add(const std::string& name);
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index t) const;
  const ComponentType* typeOf(const Component& c) const;
  // Creates a registered component on obj (its typeName set), or nullptr for unknown names.
  Component* create(GameObject& obj, std::string_view name) const;
  // Calls "Type.Method" on a component of that type on target; false (and a log line) if missing.
  bool call(GameObject* target, const std::string& typeName, const std::string& method, const EventArg& arg) const;
  std::vector<std::string> names() const;

  static ComponentRegistry& global();

 private:
  template <class C>
  friend class TypeBuilder;
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _types;  // owns; sorted for names()
  // Hashed indexes for the look-ups done per object and per component while scenes load.
  std::unordered_map<std::string_view, ComponentType*> _byName;
  std::unordered_map<std::type_index, ComponentType*> _byType;
};

// --- argument conversion for bound methods
template <class A>
bool convertArg(const EventArg& in, A& out) {
  using T = std::decay_t<A>;
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
    if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
  } else if constexpr (std::is_same_v<T, int>) {
    if (auto* i = std::get_if<int>(&in)) return out = *i, true;
    if (auto* f = std::get_if<float>(&in)) return out = int(*f), true;
  } else if constexpr (std::is_same_v<T, float>) {
    if (auto* f = std::get_if<float>(&in)) return out = *f, true;
    if (auto* i = std::get_if<int>(&in)) return out = float(*i), true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    if (auto* g = std::get_if<GameObject*>(&in)) return out = *g, true;
    if (auto* c = std::get_if<Component*>(&in)) return out = *c ? &(*c)->gameObject() : nullptr, true;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
    using C = std::remove_pointer_t<T>;
    if (auto* c = std::get_if<Component*>(&in)) {
      out = dynamic_cast<C*>(*c);
      if (!out && *c) out = (*c)->gameObject().template getComponent<C>();
      return true;
    }
    if (auto* g = std::get_if<GameObject*>(&in)) return out = *g ? (*g)->template getComponent<C>() : nullptr, true;
  }
  if (std::holds_alternative<std::monostate>(in)) return out = T{}, true;
  return false;
}

template <class C>
class TypeBuilder {
 public:
  TypeBuilder(ComponentRegistry& r, ComponentType& t) : _r(r), _t(t) {}

  // range: the values a numeric field may take (FieldRange::positive() for masses and sizes).
  template <class M>
  TypeBuilder& field(const std::string& name, M C::*member, FieldRange range = {}) {
    return baseField<C>(name, member, std::move(range));
  }
  // Fields declared by an engine base class (RectTransform's layout on a Button, say).
  template <class B, class M>
  TypeBuilder& baseField(const std::string& name, M B::*member, FieldRange range = {}) {
    static_assert(std::is_base_of_v<B, C>);
    FieldInfo f;
    f.name = name;
    f.save = [member](const void* obj, SaveContext& ctx) {
      return FieldCodec<M>::save(static_cast<const B*>(static_cast<const C*>(obj))->*member, ctx);
    };
    if (range.unlimited()) {
      f.load = [member](void* obj, const Json& j, LoadContext& ctx) {
        FieldCodec<M>::load(static_cast<B*>(static_cast<C*>(obj))->*member, j, ctx);
      };
    } else {
      f.load = [member, range](void* obj, const Json& j, LoadContext& ctx) {
        M& v = static_cast<B*>(static_cast<C*>(obj))->*member;
        std::size_t before = ctx.errorCount();
        FieldCodec<M>::load(v, j, ctx);
        if (ctx.errorCount() == before) checkRange(v, range, ctx);
      };
    }
    f.range = std::move(range);
    _t.fields.push_back(std::move(f));
    return *this;
  }
  template <class B>
  TypeBuilder& method(const std::string& name, void (B::*fn)()) {
    _t.methods.push_back({name, [fn](Component& c, const EventArg&) { (static_cast<B&>(dynamic_cast<C&>(c)).*fn)(); }});
    return *this;
  }
  // A method that returns a value: a bound call drops it, as a button has nowhere to put it.
  template <class B, class R>
  TypeBuilder& method(const std::string& name, R (B::*fn)()) {
    _t.methods.push_back(
        {name, [fn](Component& c, const EventArg&) { (void)(static_cast<B&>(dynamic_cast<C&>(c)).*fn)(); }});
    return *this;
  }
  template <class B, class A>
  TypeBuilder& method(const std::string& name, void (B::*fn)(A)) {
    std::string n = name;
    _t.methods.push_back({name, [fn, n](Component& c, const EventArg& arg) {
                            std::decay_t<A> v{};
                            if (!convertArg(arg, v)) {
                              logBadArgument(c, n);
                              return;
                            }
                            (static_cast<B&>(dynamic_cast<C&>(c)).*fn)(v);
                          }});
    return *this;
  }

 private:
  static void logBadArgument(Component& c, const std::string& method);
  ComponentRegistry& _r;
  ComponentType& _t;
};

void logBadBoundArgument(const Component& c, const std::string& method);
template <class C>
void TypeBuilder<C>::logBadArgument(Component& c, const std::string& method) {
  logBadBoundArgument(c, method);
}

template <class C>
TypeBuilder<C> ComponentRegistry::add(const std::string& name) {
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->type = std::type_index(typeid(C));
  t->hooks = hookMaskOf<C>();
  t->create = [] { return std::unique_ptr<Component>(new C()); };
  ComponentType& ref = *t;
  _byType[t->type] = &ref;
  auto slot = _types.try_emplace(name).first;
  slot->second = std::move(t);
  _byName[slot->first] = &ref;  // the view into the map's key stays valid while the entry exists
  return TypeBuilder<C>(*this, ref);
}

// --- codecs of the common field types

template <>
struct FieldCodec<bool> {
  static Json save(bool v, SaveContext&) { return v; }
  static void load(bool& v, const Json& j, LoadContext& c) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else c.fail("expected a boolean");
  }
};
// Reads an integer that must fit [lo, hi]; false with an error naming the limits otherwise.
bool loadInteger(const Json& j, int64_t lo, uint64_t hi, int64_t& out, LoadContext& c);
// Reads a number that must be finite as a float (or a double when asDouble).
bool loadFinite(const Json& j, bool asDouble, double& out, LoadContext& c);
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json save(T v, SaveContext&) { return v; }
  static void load(T& v, const Json& j, LoadContext& c) {
    int64_t x = 0;
    if (loadInteger(j, int64_t(std::numeric_limits<T>::min()), uint64_t(std::numeric_limits<T>::max()), x, c)) v = T(x);
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json save(T v, SaveContext&) { return int(v); }
  static void load(T& v, const Json& j, LoadContext& c) {
    using U = std::underlying_type_t<T>;
    int64_t x = 0;
    if (loadInteger(j, int64_t(std::numeric_limits<U>::min()), uint64_t(std::numeric_limits<U>::max()), x, c))
      v = T(U(x));
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Json save(T v, SaveContext&) { return v; }
  static void load(T& v, const Json& j, LoadContext& c) {
    double x = 0;
    if (loadFinite(j, !std::is_same_v<T, float>, x, c)) v = T(x);
  }
};
template <>
struct FieldCodec<std::string> {
  static Json save(const std::string& v, SaveContext&) { return v; }
  static void load(std::string& v, const Json& j, LoadContext& c) {
    if (j.is_string()) v = j.get<std::string>();
    else c.fail("expected a string");
  }
};
bool loadFloats(const Json& j, float* out, int n, LoadContext& c);
template <>
struct FieldCodec<Vec2> {
  static Json save(Vec2 v, SaveContext&) { return Json::array({v.x, v.y}); }
  static void load(Vec2& v, const Json& j, LoadContext& c) { loadFloats(j, &v.x, 2, c); }
};
template <>
struct FieldCodec<Vec3> {
  static Json save(Vec3 v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
  static void load(Vec3& v, const Json& j, LoadContext& c) { loadFloats(j, &v.x, 3, c); }
};
template <>
struct FieldCodec<Color> {
  static Json save(Color v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void load(Color& v, const Json& j, LoadContext& c);
};
// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quat> {
  static Json save(Quat q, SaveContext& s) { return FieldCodec<Vec3>::save(q.eulerAngles(), s); }
  static void load(Quat& q, const Json& j, LoadContext& c) {
    Vec3 e;
    if (loadFloats(j, &e.x, 3, c)) q = Quat::euler(e);
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static Json save(const std::vector<T>& v, SaveContext& s) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::save(e, s));
    return a;
  }
  static void load(std::vector<T>& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) return c.fail("expected an array");
    v.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i) {
      T e{};
      FieldCodec<T>::load(e, j[i], c);
      v[i] = std::move(e);
    }
  }
};
template <class T>
struct FieldCodec<RefArray<T>> {
  static Json save(const RefArray<T>& v, SaveContext& s) {
    if (v.isNull()) return nullptr;
    return FieldCodec<std::vector<T>>::save(*v.vec(), s);
  }
  static void load(RefArray<T>& v, const Json& j, LoadContext& c) {
    if (j.is_null()) return void(v = RefArray<T>());
    std::vector<T> tmp;
    FieldCodec<std::vector<T>>::load(tmp, j, c);
    v = RefArray<T>::of(std::move(tmp));
  }
};
// A reference to a scene object: its id in the file, "id/child/path", or null.
template <>
struct FieldCodec<GameObject*> {
  static Json save(const GameObject* v, SaveContext& s);
  static void load(GameObject*& v, const Json& j, LoadContext& c);
};
// A reference to a component: the object's reference; the field's type picks the component.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static Json save(const T* v, SaveContext& s) {
    return FieldCodec<GameObject*>::save(v ? &v->gameObject() : nullptr, s);
  }
  static void load(T*& v, const Json& j, LoadContext& c) {
    GameObject* o = nullptr;
    FieldCodec<GameObject*>::load(o, j, c);
    v = nullptr;
    if (!o) return;
    v = o->template getComponent<T>();
    if (!v) c.fail("object '" + o->name() + "' has no component of the field's type");
  }
};
// A reference to an asset by name.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static Json save(const T* v, SaveContext&) { return v ? Json(v->name) : Json(nullptr); }
  static void load(T*& v, const Json& j, LoadContext& c) {
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return c.fail("expected an asset name");
    const std::string& name = j.get_ref<const std::string&>();
    if (!c.assets) return c.fail("no asset store to resolve '" + name + "'");
    v = c.assets->template get<T>(name);
    if (!v) c.fail(std::string("missing ") + T::kAssetKind + " '" + name + "'");
  }
};
// Plain structs that describe their fields: static void reflect(StructFields<S>&).
template <class S>
class StructFields {
 public:
  template <class M>
  StructFields& field(const std::string& name, M S::*member, FieldRange range = {}) {
    _fields.push_back({name, [member](const S& s, SaveContext& ctx) { return FieldCodec<M>::save(s.*member, ctx); },
                       [member, range](S& s, const Json& j, LoadContext& ctx) {
                         std::size_t before = ctx.errorCount();
                         FieldCodec<M>::load(s.*member, j, ctx);
                         if (!range.unlimited() && ctx.errorCount() == before) checkRange(s.*member, range, ctx);
                       }});
    return *this;
  }
  struct Entry {
    std::string name;
    std::function<Json(const S&, SaveContext&)> save;
    std::function<void(S&, const Json&, LoadContext&)> load;
  };
  std::vector<Entry> _fields;
};
template <class S>
struct FieldCodec<S, std::void_t<decltype(S::reflect(std::declval<StructFields<S>&>()))>> {
  static const StructFields<S>& fields() {
    static const StructFields<S> f = [] {
      StructFields<S> x;
      S::reflect(x);
      return x;
    }();
    return f;
  }
  static Json save(const S& v, SaveContext& s) {
    Json o = Json::object();
    for (auto& f : fields()._fields) o[f.name] = f.save(v, s);
    return o;
  }
  static void load(S& v, const Json& j, LoadContext& c) {
    if (!j.is_object()) return c.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (auto& f : fields()._fields)
        if (f.name == it.key()) {
          f.load(v, it.value(), c);
          found = true;
        }
      if (!found) c.fail("unknown member '" + it.key() + "'");
    }
  }
};
template <>
struct FieldCodec<EventArg> {
  static Json save(const EventArg& v, SaveContext& s);
  static void load(EventArg& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<Event> {
  static Json save(const Event& v, SaveContext& s);
  static void load(Event& v, const Json& j, LoadContext& c);
};

}  // namespace cr
