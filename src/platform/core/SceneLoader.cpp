/*
 * Turns scene and template JSON into detached object trees, and writes live trees back as the same
 * JSON. Loading runs in two phases: Builder first creates objects and components while recording
 * ids, then applyFields fills in the component values, so a reference may point to an object that
 * stands later in the file. The second phase reads views and pointers into the documents and into
 * Builder's own path strings, so these must stay in place until it ends. Writing also takes two
 * steps, ids first and content second, for the same reason. Copying an object chains both
 * directions: the original is written to JSON and built again, with references that leave its tree
 * carried in a side list.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace cr {
namespace {

// The ids that references in one file can see. A template instance gets a fresh Scope, so two
// instances of one template can use the same ids without a clash.
struct Scope {
  std::map<std::string, GameObject*> ids;
};

// One component's values, queued until the objects exist. Queue order is load order: a template's
// own values are queued before the overrides of the instance that uses it, so an override wins
// when both set the same field.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* json;  // points into a document that outlives the build
  Scope* scope;
  std::string_view file;    // the scene's or a template's file name: both outlive the build
  std::string_view object;  // one of the builder's `paths`
};

// Where an object is being built: its path of names from the top of the load (for messages),
// its depth in the hierarchy (the parent's ancestors included) and how many templates deep.
// The path is one of the builder's `paths` (or the empty top), so a Where is cheap to pass down.
struct Where {
  const std::string& path;
  int depth = 1;
  int templates = 0;
};
// Where holds its path by reference, so the empty top path needs an object that outlives the
// build.
const std::string kTopPath;

constexpr std::size_t kMaxErrors = 50;  // a broken file stops there instead of flooding the log

// Keys are compared as views (length first), and looked up in the documents by view: thousands
// of objects are checked, and a C string would be measured at every comparison.
using namespace std::string_view_literals;

constexpr std::array<std::string_view, 9> kObjectKeys = {"name",     "id",    "tag",        "active",  "position",
                                                         "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 10> kInstanceKeys = {"template", "name",     "id",    "tag",       "active",
                                                            "position", "rotation", "scale", "overrides", "children"};

template <std::size_t N>
bool isOneOf(std::string_view k, const std::array<std::string_view, N>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view x) { return k == x; });
}

// The override keys that applyObjectProps consumes. "id" and "children" are absent on purpose of
// this list, so an override that uses them falls through to the component look-up.
bool isObjectProp(std::string_view k) {
  return k == "name"sv || k == "tag"sv || k == "active"sv || k == "position"sv || k == "rotation"sv || k == "scale"sv;
}

// An empty parent adds no slash: "" and "A" give "A", then "A" and "B" give "A/B".
std::string childPath(const std::string& parent, const std::string& name) {
  if (parent.empty()) return name;
  std::string out;
  out.reserve(parent.size() + 1 + name.size());
  out.append(parent).append(1, '/').append(name);
  return out;
}

// The values of the keys an object entry (or an override) may have, found in one pass over its
// members instead of a search per key; null where the key is absent.
struct EntryKeys {
  const Json* name = nullptr;
  const Json* id = nullptr;
  const Json* tag = nullptr;
  const Json* active = nullptr;
  const Json* position = nullptr;
  const Json* rotation = nullptr;
  const Json* scale = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  const Json* tmpl = nullptr;  // "template"
  const Json* overrides = nullptr;
};

// The caller must have checked that o is an object, as get_ref throws on another type. Unknown
// keys are passed over here; checkKeys and applyOverride report them. The pointers lead into the
// document and are valid as long as it is.
EntryKeys scanKeys(const Json& o) {
  EntryKeys k;
  for (const auto& [key, value] : o.get_ref<const Json::object_t&>()) {
    const std::string_view n = key;
    const Json* v = &value;
    if (n == "name"sv) k.name = v;
    else if (n == "id"sv) k.id = v;
    else if (n == "tag"sv) k.tag = v;
    else if (n == "active"sv) k.active = v;
    else if (n == "position"sv) k.position = v;
    else if (n == "rotation"sv) k.rotation = v;
    else if (n == "scale"sv) k.scale = v;
    else if (n == "components"sv) k.components = v;
    else if (n == "children"sv) k.children = v;
    else if (n == "template"sv) k.tmpl = v;
    else if (n == "overrides"sv) k.overrides = v;
  }
  return k;
}

// The name an object entry gives itself, or fallback when it gives none (or not a string).
std::string entryName(const EntryKeys& k, const std::string& fallback) {
  return k.name && k.name->is_string() ? k.name->get<std::string>() : fallback;
}

// The state of one load. The first members are filled by position in buildObjects, so their order
// up to external must match the initialiser there.
struct Builder {
  World& world;
  AssetStore* assets;
  ComponentRegistry& registry;
  std::vector<std::string>& errors;
  // Held by pointer because pending fields keep Scope addresses, which must survive growth of the
  // vector.
  std::vector<std::unique_ptr<Scope>> scopes;
  std::deque<PendingFields> pending;  // a scene has thousands: grown by blocks, never copied
  // The path of every object built and override applied (messages and pending fields name them);
  // a deque, so that references to them stay valid while more are added.
  std::deque<std::string> paths;
  const std::vector<const GameObject*>* external = nullptr;  // "@extN" references when copying
  std::size_t objects = 0;
  // Size of the error list when the load began. The list may already hold entries, so limits count
  // from here.
  std::size_t firstError = 0;
  bool stopped = false;  // a limit was hit: build nothing more

  Scope* newScope() {
    scopes.push_back(std::make_unique<Scope>());
    return scopes.back().get();
  }

  // The message that reaches the limit is kept and followed by one "stopped" line: with 50
  // allowed, the 50th is added and then stop adds a 51st. The test is >= because LoadContext
  // shares the same list and can add to it without passing through here.
  void error(const std::string& file, const std::string& object, const std::string& what) {
    if (stopped) return;
    errors.push_back(file + ": object '" + object + "': " + what);
    if (errors.size() - firstError >= kMaxErrors) stop(file, "too many errors, stopped reading");
  }
  // The first reason to stop is the one reported; later calls, and later calls of error, add
  // nothing.
  void stop(const std::string& file, const std::string& what) {
    if (stopped) return;
    errors.push_back(file + ": " + what);
    stopped = true;
  }

  template <std::size_t N>
  void checkKeys(const Json& o, const std::array<std::string_view, N>& keys, const std::string& file,
                 const std::string& path, const char* what) {
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!isOneOf(it.key(), keys)) error(file, path, "unknown key '" + it.key() + "' in " + what);
  }

  // Sets just the properties that are present, so on an instance or override target the template's
  // values remain for absent keys. A value of the wrong type is reported and the property keeps
  // what it had.
  void applyObjectProps(GameObject& g, const EntryKeys& k, const std::string& file, const std::string& path) {
    LoadContext ctx;
    ctx.file = file;
    ctx.object = path;
    ctx.errors = &errors;
    if (const Json* it = k.name) {
      // buildPlain creates the object with this very name, so setName runs only when an instance
      // or override really renames it.
      if (!it->is_string()) error(file, path, "\"name\" must be a string");
      else if (const auto& n = it->get_ref<const std::string&>(); n != g.name()) g.setName(n);
    }
    if (const Json* it = k.tag) {
      if (it->is_string()) g.setTag(it->get<std::string>());
      else error(file, path, "\"tag\" must be a string");
    }
    if (const Json* it = k.active) {
      if (it->is_boolean()) g.setActive(it->get<bool>());
      else error(file, path, "\"active\" must be true or false");
    }
    Vec3 v;
    if (const Json* it = k.position) {
      ctx.field = "position";
      // Both steps must pass before the transform is touched: first three readable numbers, then
      // the range test on x, y and z.
      if (loadFloats(*it, &v.x, 3, ctx) && checkRange(v, FieldRange::between(-kMaxCoordinate, kMaxCoordinate), ctx))
        g.transform().setLocalPosition(v);
    }
    if (const Json* it = k.rotation) {
      ctx.field = "rotation";
      if (loadFloats(*it, &v.x, 3, ctx)) g.transform().setLocalEulerAngles(v);
    }
    if (const Json* it = k.scale) {
      ctx.field = "scale";
      // Zero and negative scales are errors, unlike zero positions.
      if (loadFloats(*it, &v.x, 3, ctx) && checkRange(v, FieldRange::positive(), ctx)) g.transform().setLocalScale(v);
    }
  }

  // Counts one more object against the limits; false (with the error) when over.
  bool admit(const std::string& file, const std::string& path, int depth) {
    // Called once per plain entry. An instance is not counted itself, since its template's root
    // comes through here. Too much depth rejects one subtree and lets the load go on to find other
    // errors, while too many objects ends the whole build.
    if (stopped) return false;
    if (depth > kMaxObjectDepth) {
      error(file, path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return false;
    }
    // The count is raised before the test, so exactly kMaxObjectsPerLoad objects are let through.
    if (++objects > kMaxObjectsPerLoad) {
      stop(file, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
      return false;
    }
    return true;
  }

  // Builds one entry and, recursively, its children. Null means the entry was rejected, and its
  // children are then not read. For an instance, the children listed beside "template" are added
  // after its overrides have run, so those overrides cannot address them.
  GameObject* build(const Json& o, GameObject* parent, Scope& scope, const std::string& file, const Where& at) {
    if (!o.is_object()) {
      error(file, childPath(at.path, "?"), "an object entry must be a JSON object");
      return nullptr;
    }
    const EntryKeys k = scanKeys(o);
    const std::string* kept = nullptr;
    GameObject* g =
        k.tmpl ? buildInstance(o, k, parent, scope, file, at) : buildPlain(o, k, parent, scope, file, at, kept);
    if (!g) return nullptr;
    // A plain object is named by its entry, so buildPlain's path is already this one; an instance
    // may be named by its template's root.
    if (k.tmpl) kept = &paths.emplace_back(childPath(at.path, g->name()));
    const std::string& path = *kept;
    // The id goes into the scope of the file that holds this entry. An instance's root can
    // therefore have one id here and another inside its template. A slash is refused because
    // resolve splits references at the first one. On a duplicate the first object keeps the id.
    if (const Json* id = k.id) {
      if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
          id->get_ref<const std::string&>().find('/') != std::string::npos)
        error(file, path, "\"id\" must be a non-empty string without '/'");
      else if (!scope.ids.emplace(id->get_ref<const std::string&>(), g).second)
        error(file, path, "duplicate id '" + id->get_ref<const std::string&>() + "'");
    }
    if (const Json* ch = k.children) {
      if (!ch->is_array()) {
        error(file, path, "\"children\" must be an array");
      } else {
        // The template count stays as it was, since these children belong to the current file even
        // under an instance. The reference to path remains good during the recursion because it
        // names an element of the paths deque.
        Where inner{path, at.depth + 1, at.templates};
        for (const Json& c : *ch) build(c, g, scope, file, inner);
      }
    }
    return g;
  }

  // kept: set to the object's path (its entry's name under the parent's path).
  GameObject* buildPlain(const Json& o, const EntryKeys& k, GameObject* parent, Scope& scope, const std::string& file,
                         const Where& at, const std::string*& kept) {
    // The path must be made from the name before createDetached takes the name by move.
    std::string name = entryName(k, "GameObject");
    const std::string& path = paths.emplace_back(childPath(at.path, name));
    kept = &path;
    checkKeys(o, kObjectKeys, file, path, "an object");
    if (!admit(file, path, at.depth)) return nullptr;
    GameObject* g = world.createDetached(std::move(name), parent);
    applyObjectProps(*g, k, file, path);
    if (const Json* cs = k.components) {
      if (!cs->is_array()) {
        error(file, path, "\"components\" must be an array");
      } else {
        // Components are created now, in file order, but their values wait in pending.
        for (const Json& cj : *cs) addComponent(*g, cj, scope, file, path);
      }
    }
    return g;
  }

  // Builds the template's root in place of the entry, then lays the entry's own properties and
  // finally its overrides on top. This order is what lets the instance win over the template.
  GameObject* buildInstance(const Json& o, const EntryKeys& k, GameObject* parent, Scope& scope,
                            const std::string& file, const Where& at) {
    const Json& t = *k.tmpl;
    // A provisional path for messages, needed before the root and its real name exist. It is a
    // local string that ends with this call, so it must not be put into a PendingFields;
    // applyOverride copies it into paths first.
    std::string path = childPath(at.path, entryName(k, t.is_string() ? t.get<std::string>() : "?"));
    checkKeys(o, kInstanceKeys, file, path, "a template instance");
    if (!t.is_string()) {
      error(file, path, "\"template\" must be a template name");
      return nullptr;
    }
    // Without this limit a template that contains itself would recurse without end. Entries of the
    // scene start at 0 and each nested template adds 1.
    if (at.templates >= kMaxTemplateDepth) {
      error(file, path, "templates nest too deeply (a template that contains itself?)");
      return nullptr;
    }
    const std::string& name = t.get<std::string>();
    Template* tmpl = assets ? assets->get<Template>(name) : nullptr;
    if (!tmpl) {
      // Separates a template that exists but failed to load from one that was not found.
      const std::string* why = assets ? assets->loadError(Template::kAssetKind, name) : nullptr;
      error(file, path, why ? "template '" + name + "' does not load: " + *why : "missing template '" + name + "'");
      return nullptr;
    }
    // References inside the template resolve here, while those in the instance's overrides resolve
    // in the outer scope.
    Scope* inner = newScope();
    // The template's root stands where the instance stands: same parent, same depth.
    GameObject* g = build(*tmpl->root, parent, *inner, tmpl->file, Where{at.path, at.depth, at.templates + 1});
    if (!g) return nullptr;
    applyObjectProps(*g, k, file, path);
    if (const Json* ov = k.overrides) {
      if (!ov->is_object()) error(file, path, "\"overrides\" must be an object keyed by child path");
      else
        for (auto it = ov->begin(); it != ov->end(); ++it) applyOverride(*g, it.key(), it.value(), scope, file, path);
    }
    return g;
  }

  // Creates the component at once so that references from other components can find it, and queues
  // its values. The path passed in must be an element of paths, because the queue keeps a view of
  // it.
  void addComponent(GameObject& g, const Json& cj, Scope& scope, const std::string& file, const std::string& path) {
    const auto typeIt = cj.is_object() ? cj.find("type"sv) : cj.end();
    if (!cj.is_object() || typeIt == cj.end() || !typeIt->is_string()) {
      error(file, path, "a component needs a \"type\"");
      return;
    }
    const std::string& type = typeIt->get_ref<const std::string&>();
    const ComponentType* t = registry.find(type);
    if (!t) {
      error(file, path, "unknown component '" + type + "'");
      return;
    }
    Component* c = registry.create(g, type);
    pending.push_back({c, t, &cj, &scope, file, path});
  }

  // Applies one override to the object at childKey, a path below the instance's root; the empty
  // key means the root itself. Keys in the override are object properties, "components" for
  // additions, or the type name of a component that is already there.
  void applyOverride(GameObject& root, const std::string& childKey, const Json& ov, Scope& scope,
                     const std::string& file, const std::string& rootPath) {
    GameObject* target = childKey.empty() ? &root : root.findByPath(childKey);
    if (!target) {
      error(file, rootPath, "override of a missing child '" + childKey + "'");
      return;
    }
    const std::string& path = paths.emplace_back(childKey.empty() ? rootPath : rootPath + "/" + childKey);
    if (!ov.is_object()) {
      error(file, path, "override of '" + childKey + "' must be an object");
      return;
    }
    applyObjectProps(*target, scanKeys(ov), file, path);
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      if (isObjectProp(it.key())) continue;
      if (it.key() == "components"sv) {  // components added by the instance
        if (!it->is_array()) error(file, path, "\"components\" in an override must be an array");
        else
          for (const Json& cj : *it) addComponent(*target, cj, scope, file, path);
        continue;
      }
      Component* c = target->getComponentByTypeName(it.key());
      // Queued behind the template's entry for the same component. If the template gives a field 2
      // and the override gives 5, 2 is loaded first and 5 replaces it; fields the override leaves
      // out keep the template's values.
      if (c) pending.push_back({c, registry.find(it.key()), &it.value(), &scope, file, path});
      else if (registry.find(it.key())) error(file, path, "override of a missing component '" + it.key() + "'");
      else error(file, path, "unknown key '" + it.key() + "' in an override (not a property or component)");
    }
  }

  // Finds the object for "id" or "id/child/path", or null. For "door/Hinge/Pin" the scope supplies
  // "door" and findByPath looks for "Hinge/Pin" below it, so objects inside an instance can be
  // reached by name without seeing the template's ids.
  GameObject* resolve(Scope& scope, const std::string& ref) {
    // The "@ext" form has meaning only during a copy; in a file it is treated as an ordinary id.
    if (external && ref.rfind("@ext", 0) == 0) {
      std::size_t i = std::size_t(std::atoi(ref.c_str() + 4));
      if (i < external->size() && world.alive((*external)[i])) return const_cast<GameObject*>((*external)[i]);
      return nullptr;
    }
    auto slash = ref.find('/');
    std::string head = ref.substr(0, slash);
    auto it = scope.ids.find(head);
    if (it == scope.ids.end()) return nullptr;
    if (slash == std::string::npos) return it->second;
    return it->second->findByPath(ref.substr(slash + 1));
  }

  // The second phase. It needs all objects built and all ids recorded, and it follows queue order
  // so that overrides land last.
  void applyFields() {
    for (PendingFields& p : pending) {
      // Field errors go straight into the list through ctx, so the limit is tested between
      // components; one component may still take the count past it.
      if (errors.size() - firstError >= kMaxErrors) {
        stop(std::string(p.file), "too many errors, stopped reading");
        return;
      }
      LoadContext ctx;
      ctx.world = &world;
      ctx.assets = assets;
      ctx.file = p.file;
      ctx.object = p.object;
      ctx.errors = &errors;
      Scope* sc = p.scope;
      ctx.resolve = [this, sc](const std::string& r) { return resolve(*sc, r); };
      if (!p.json->is_object()) {
        ctx.fail("component values must be an object");
        continue;
      }
      for (auto it = p.json->begin(); it != p.json->end(); ++it) {
        // Already used by addComponent to pick the component.
        if (it.key() == "type"sv) continue;
        ctx.field = it.key();
        // A property of the component base, not a registered field, so it is handled before the
        // field look-up.
        if (it.key() == "enabled"sv) {
          if (it->is_boolean()) p.component->setEnabled(it->get<bool>());
          else ctx.fail("expected true or false");
          continue;
        }
        const FieldInfo* f = p.type->field(it.key());
        if (!f) {
          ctx.fail("unknown field of " + p.type->name);
          continue;
        }
        f->load(p.component, it.value(), ctx);
      }
    }
  }
};

void dropDetached(World& world, const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) world.destroy(r);
}

// Keys and names in messages come from the file: control bytes are shown as \xNN so that a message
// printed to a terminal cannot drive it. Other bytes (UTF-8 names) stay as they are.
std::string withoutControlBytes(const std::string& s) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up compare as large values and are copied, not taken
  // for control bytes.
  for (unsigned char c : s) {
    if (c >= 0x20 && c != 0x7f) {
      out += char(c);
      continue;
    }
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    // High digit, then low digit: an escape byte, 27, gives 1 and 11, shown as \x1b.
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// The depth a new child of parent would have: 1 without a parent, 3 below an object that itself
// has one ancestor.
int depthOf(const GameObject* parent) {
  int d = 1;
  for (const GameObject* p = parent; p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// Builds the document's objects under parent (null for top level) and appends them to roots
// without bringing them to life. Returns true when this call added no error. On failure roots may
// still hold objects built before or after the fault, and the caller has to deal with them.
bool buildObjects(World& world, const Json& doc, const std::string& file, GameObject* parent,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors,
                  const std::vector<const GameObject*>* external) {
  std::size_t before = errors.size();
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.push_back(file + ": expected an object with an \"objects\" array");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") errors.push_back(file + ": unknown key '" + it.key() + "' at the top of a scene");
  Builder b{world, world.assets(), ComponentRegistry::global(), errors, {}, {}, {}, external};
  b.firstError = before;
  Scope* top = b.newScope();
  Where at{kTopPath, depthOf(parent), 0};
  for (const Json& o : doc["objects"]) {
    if (b.stopped) break;
    if (GameObject* g = b.build(o, parent, *top, file, at)) roots.push_back(g);
  }
  // Fields are skipped after any structural error, as an object that was not built would cause a
  // trail of unresolved references.
  if (errors.size() == before) b.applyFields();
  // Runs last so that it also covers messages from applyFields; entries that were there before the
  // call are left alone.
  for (std::size_t i = before; i < errors.size(); ++i) errors[i] = withoutControlBytes(errors[i]);
  return errors.size() == before;
}

bool buildSceneFile(World& world, const std::string& contentDir, const std::string& name,
                    std::vector<GameObject*>& roots, std::string& error) {
  std::string path = contentDir + "/scenes/" + name + ".json";
  // A scene is named by a plain file name, so one with a slash or ".." is refused before the path
  // is read.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    error = "'" + name + "' is not a scene name";
    return false;
  }
  Json doc;
  if (!readContentJson(path, doc, error)) {
    // An empty error after a failed read is reported as a missing file; otherwise the reader's own
    // message is passed on.
    error = withoutControlBytes(error.empty() ? "no such scene (" + path + ")" : error);
    return false;
  }
  std::vector<std::string> errors;
  if (!buildObjects(world, doc, path, nullptr, roots, errors)) {
    for (std::size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
    return false;
  }
  return true;
}

// Any failure is logged and gives an empty list. Entries that are not strings are dropped and
// later ones move up: "A", 3, "B" becomes "A", "B".
std::vector<std::string> readBuildOrder(const std::string& contentDir) {
  std::string path = contentDir + "/build_order.json";
  Json doc;
  std::string error;
  std::vector<std::string> out;
  if (!readContentJson(path, doc, error) || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    log::error(error.empty() ? path + ": expected {\"scenes\": [names]}" : error);
    return out;
  }
  for (auto& s : doc["scenes"])
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

// Builds one object as a small scene of its own, all or nothing: on any error the messages are
// logged, what was built is destroyed and null is returned.
static GameObject* instantiateJson(World& world, const Json& root, const std::string& file, GameObject* parent,
                                   const std::vector<const GameObject*>* external = nullptr) {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  Json doc{{"objects", Json::array({root})}};
  bool ok = buildObjects(world, doc, file, parent, roots, errors, external);
  if (!ok || roots.size() != 1) {
    for (auto& e : errors) log::error(e);
    dropDetached(world, roots);
    return nullptr;
  }
  // Comes after the fields are loaded, so the objects are brought to life with their values and
  // references in place.
  world.bringToLife(roots);
  return roots[0];
}

GameObject* instantiate(World& world, const Template& tmpl, GameObject* parent) {
  return instantiateJson(world, *tmpl.root, tmpl.file, parent);
}

namespace {
// Writes object trees as scene JSON. assignIds must have run for all trees before the first write,
// or a reference to an object not yet numbered would count as leading outside.
struct Writer {
  std::map<const GameObject*, std::string> ids;
  const GameObject* root = nullptr;
  std::vector<const GameObject*>* external = nullptr;  // outside references when cloning

  void assignIds(const GameObject& g) {
    // The right side is evaluated before the entry is inserted, so the first object gets "o1".
    // Numbering continues over several roots, which keeps ids unique in the scene.
    ids[&g] = "o" + std::to_string(ids.size() + 1);
    for (GameObject* c : g.children()) assignIds(*c);
  }
  // The text for a reference: the id of a written object, "" for an outside one, or while copying
  // "@extN", where N is its place in the external list. The first outside reference becomes
  // "@ext0"; a repeated one gets a new place.
  std::string refOf(const GameObject* g) {
    if (auto it = ids.find(g); it != ids.end()) return it->second;
    if (!external) return "";
    external->push_back(g);
    return "@ext" + std::to_string(external->size() - 1);
  }
  // Leaves out whatever equals the default, so the output holds just what differs from a new
  // object.
  Json write(const GameObject& g) {
    Json o = Json::object();
    o["name"] = g.name();
    o["id"] = ids[&g];
    if (g.tag() != "Untagged") o["tag"] = g.tag();
    if (!g.activeSelf()) o["active"] = false;
    const Transform& t = g.transform();
    if (!(t.localPosition() == Vec3{})) o["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    Vec3 e = t.localEulerAngles();
    if (!(t.localRotation() == Quat{})) o["rotation"] = {e.x, e.y, e.z};
    if (!(t.localScale() == Vec3{1, 1, 1})) o["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    SaveContext sc;
    sc.refOf = [this](const GameObject* x) { return refOf(x); };
    // Defaults are saved through a context without refOf, so comparing them cannot add entries to
    // external.
    SaveContext none;
    Json comps = Json::array();
    for (auto& c : g.components()) {
      if (c->destroyed()) continue;
      const ComponentType* type = ComponentRegistry::global().typeOf(*c);
      if (!type) continue;  // engine-internal, rebuilt by its owner
      Json cj{{"type", type->name}};
      if (!c->enabled()) cj["enabled"] = false;
      // A fresh component supplies the defaults to compare with. Unchanged fields are not written
      // and come from the constructor on loading, so changing a default there also changes what
      // previously written scenes load.
      std::unique_ptr<Component> def = type->create();
      for (const FieldInfo& f : type->fields) {
        Json v = f.save(c.get(), sc);
        if (v != f.save(def.get(), none)) cj[f.name] = v;
      }
      // Added even when all its fields are defaults, since its presence alone matters.
      comps.push_back(cj);
    }
    if (!comps.empty()) o["components"] = comps;
    Json kids = Json::array();
    for (GameObject* ch : g.children())
      if (!ch->destroyed()) kids.push_back(write(*ch));
    if (!kids.empty()) o["children"] = kids;
    return o;
  }
};
}  // namespace

// References that leave root's tree are written as "", as no external list is set.
Json serializeObject(const GameObject& root) {
  Writer w;
  w.root = &root;
  w.assignIds(root);
  return w.write(root);
}

// Roots that survive loads are left out. Ids are given to all remaining roots before any is
// written, so references between them work in both directions.
Json serializeScene(World& world) {
  Writer w;
  Json objs = Json::array();
  std::vector<GameObject*> roots;
  for (GameObject* r : world.roots())
    if (!r->survivesLoads()) {
      roots.push_back(r);
      w.assignIds(*r);
    }
  for (GameObject* r : roots) objs.push_back(w.write(*r));
  return Json{{"objects", objs}};
}

// Copies original by writing it and building the result under parent. References within the tree
// lead to the copies, while outside ones go through external to the same objects as before.
// Components of unregistered types are not written, so they are not carried over.
GameObject* instantiate(World& world, GameObject& original, GameObject* parent) {
  std::vector<const GameObject*> external;
  Writer w;
  w.root = &original;
  w.external = &external;
  w.assignIds(original);
  return instantiateJson(world, w.write(original), "copy of '" + original.name() + "'", parent, &external);
}

}  // namespace cr
