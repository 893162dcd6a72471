// Materials, meshes, renderers, particles and quality settings; the frame itself is built in
// RenderSystem.cpp.
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

using nlohmann::json;

// ---- Material ----------------------------------------------------------------------------------

Color Material::getColor(const std::string& name) const {
  // A value stored under the exact name wins. The plain color field answers only the two
  // main-colour names, so once setColor has stored one of those, later writes to color no longer
  // show in what this returns.
  if (auto it = colors.find(name); it != colors.end()) return it->second;
  if (name == matprop::kPaintColor || name == matprop::kPropColor) return color;
  return {1, 1, 1, 1};
}

float Material::getFloat(const std::string& name) const {
  if (auto it = floats.find(name); it != floats.end()) return it->second;
  if (name == matprop::kPaintSmoothness || name == matprop::kPropSmoothness) return smoothness;
  if (name == matprop::kPaintMetalness) return metalness;
  // Saturation has no plain field behind it, so an unset one reads as the neutral 1 instead of the
  // 0 given for unknown names.
  if (name == matprop::kPaintSaturation) return 1;
  return 0;
}

std::unique_ptr<Material> Material::clone() const {
  // The copy owns its own colour and float maps, so changes to it never reach the source; texture
  // is a plain pointer, so both share one sprite.
  auto m = std::make_unique<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

RColor toRColor(Color c) { return {c.r, c.g, c.b, c.a}; }

MaterialParams toMaterialParams(const Material* m) {
  MaterialParams p;
  // A missing material draws in the same light grey as the built-in "Default".
  if (!m) {
    p.baseColor = {0.8f, 0.8f, 0.8f, 1};
    return p;
  }
  p.baseColor = toRColor(m->color);
  p.smoothness = m->smoothness;
  p.metalness = m->metalness;
  p.emission = toRColor(m->emission);
  p.unlit = m->unlit;
  p.transparent = m->transparent;
  // Named values travel beside the plain ones and are not folded in: a named main colour leaves
  // p.baseColor as it is.
  for (const auto& [k, v] : m->colors) p.colors[k] = toRColor(v);
  for (const auto& [k, v] : m->floats) p.floats[k] = v;
  return p;
}

namespace {

std::string readFile(const std::string& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = bool(in);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  return ss.str();
}

// Content names come from scene files: they stay inside their folder.
bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
         name != "..";
}

bool readColor(const json& j, Color& out, std::string& why) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return why = "expected [r, g, b] or [r, g, b, a]", false;
  // Alpha starts at 1, so [0.9, 0.2, 0.1] comes out opaque. The caller's colour is written only
  // after every component has passed.
  float v[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return why = "colour components must be numbers", false;
    v[i] = j[i].get<float>();
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool readVec3(const json& j, Vec3& out, std::string& why) {
  if (!j.is_array() || j.size() != 3) return why = "expected [x, y, z]", false;
  for (const auto& e : j)
    if (!e.is_number()) return why = "expected numbers", false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

bool readNumber(const json& j, float& out, std::string& why) {
  if (!j.is_number()) return why = "expected a number", false;
  out = j.get<float>();
  return true;
}

bool readBool(const json& j, bool& out, std::string& why) {
  if (!j.is_boolean()) return why = "expected true or false", false;
  out = j.get<bool>();
  return true;
}

// Stops at the first bad or unknown member and may leave m half filled, so the caller must discard
// m on false. The reason gains its context on the way out, as in "colors": Color_Cup1234: expected
// [r, g, b] or [r, g, b, a].
bool parseMaterial(AssetStore& store, const json& doc, Material& m, std::string& why) {
  if (!doc.is_object()) return why = "expected an object", false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    bool ok = true;
    if (k == "color") ok = readColor(v, m.color, why);
    else if (k == "smoothness") ok = readNumber(v, m.smoothness, why);
    else if (k == "metalness") ok = readNumber(v, m.metalness, why);
    else if (k == "emission") ok = readColor(v, m.emission, why);
    else if (k == "unlit") ok = readBool(v, m.unlit, why);
    else if (k == "transparent") ok = readBool(v, m.transparent, why);
    else if (k == "texture") {
      if (!v.is_string()) ok = (why = "expected a sprite name", false);
      else if (!(m.texture = store.get<Sprite>(v.get<std::string>())))
        ok = (why = "missing sprite '" + v.get<std::string>() + "'", false);
    } else if (k == "colors" || k == "floats") {
      if (!v.is_object()) ok = (why = "expected an object of named values", false);
      // Testing ok first keeps the loop from running when v is not an object, where p.key() would
      // throw.
      for (auto p = v.begin(); ok && p != v.end(); ++p) {
        if (k == "colors") ok = readColor(p.value(), m.colors[p.key()], why);
        else ok = readNumber(p.value(), m.floats[p.key()], why);
        if (!ok) why = p.key() + ": " + why;
      }
    } else {
      ok = (why = "unknown member", false);
    }
    if (!ok) return why = "\"" + k + "\": " + why, false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Asset> loadMaterialAsset(AssetStore& store, const std::string& name) {
  // Answered before the disk is looked at, so a file named Default.json is never read.
  if (name == "Default") {
    auto m = std::make_unique<Material>();
    m->color = {0.8f, 0.8f, 0.8f, 1};
    return m;
  }
  if (!plainName(name)) return nullptr;
  std::string path = store.contentDir() + "/materials/" + name + ".json";
  bool exists = false;
  std::string text = readFile(path, exists);
  if (!exists) return nullptr;
  auto m = std::make_unique<Material>();
  std::string why;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, and the text
  // set in why then keeps parseMaterial from running on it.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) why = "not valid JSON";
  if (!why.empty() || !parseMaterial(store, doc, *m, why)) {
    log::error("render: material '" + name + "' (" + path + ") cannot be read: " + why + "; drawn magenta");
    m = std::make_unique<Material>();
    m->color = {1, 0, 1, 1};
    m->unlit = true;
    m->standIn = true;
  }
  return m;
}

// ---- Meshes ------------------------------------------------------------------------------------

bool isPrimitiveName(const std::string& shape) {
  return shape == "box" || shape == "roundedBox" || shape == "cylinder" || shape == "sphere" || shape == "capsule" ||
         shape == "wedge" || shape == "plane";
}

std::optional<MeshData> primitiveMesh(const std::string& shape, float radius, int segments, float height) {
  // A positive count is held to 3..128, so 2 becomes 3; zero or less takes the shape's default.
  auto seg = [&](int def) { return segments > 0 ? std::clamp(segments, 3, 128) : def; };
  if (shape == "box") return mesh::box();
  if (shape == "roundedBox")
    return mesh::roundedBox(std::clamp(radius, 0.f, 0.5f), segments > 0 ? std::clamp(segments, 1, 16) : 4);
  if (shape == "cylinder") return mesh::cylinder(seg(24));
  // The second count follows the first: 24 gives 12, and the smallest, 3, would give 1 and is
  // raised to 2.
  if (shape == "sphere") return mesh::sphere(seg(24), std::max(2, seg(24) / 2));
  if (shape == "capsule") return mesh::capsule(std::max(1.f, height), seg(24), std::max(2, seg(24) / 3));
  if (shape == "wedge") return mesh::wedge();
  if (shape == "plane") return mesh::plane(segments > 0 ? std::clamp(segments, 1, 64) : 1);
  return std::nullopt;
}

namespace {

// Appends `part` moved by centre, rotation and size (normals by the inverse scale).
void appendPart(MeshData& out, const MeshData& part, Vec3 center, Quat rot, Vec3 size) {
  // Taken before anything is appended: a part numbers its vertices from 0, so after 24 existing
  // vertices its index 5 must become 29.
  const auto base = std::uint32_t(out.positions.size());
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    const RVec3& p = part.positions[i];
    Vec3 q = center + rot * Vec3{p.x * size.x, p.y * size.y, p.z * size.z};
    out.positions.push_back({q.x, q.y, q.z});
    RVec3 n = i < part.normals.size() ? part.normals[i] : RVec3{0, 1, 0};
    // Dividing by the scale keeps normals perpendicular to stretched faces. With size (2, 1, 1),
    // the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), normalized to about (0.45, 0.89, 0). A
    // scale near zero gives 0 instead of a division by it.
    auto inv = [](float s) { return std::fabs(s) > 1e-9f ? 1.f / s : 0.f; };
    Vec3 m = (rot * Vec3{n.x * inv(size.x), n.y * inv(size.y), n.z * inv(size.z)}).normalized();
    out.normals.push_back({m.x, m.y, m.z});
    out.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : RVec2{});
  }
  // One or three negative sizes mirror the part and reverse its winding. Swapping the last two
  // indices, 0 1 2 to 0 2 1, turns the front faces outward again; two negative sizes amount to a
  // rotation and need no swap.
  const bool flip = size.x * size.y * size.z < 0;
  for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
    out.indices.push_back(base + part.indices[t]);
    out.indices.push_back(base + part.indices[flip ? t + 2 : t + 1]);
    out.indices.push_back(base + part.indices[flip ? t + 1 : t + 2]);
  }
}

bool parseMesh(const json& doc, Mesh& m, std::string& why) {
  if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty())
    return why = "expected {\"parts\": [ ... ]}", false;
  int index = 0;
  for (const json& p : doc["parts"]) {
    std::string where = "part " + std::to_string(index++);
    if (!p.is_object() || !p.contains("shape") || !p["shape"].is_string())
      return why = where + ": needs a \"shape\"", false;
    Vec3 center, size{1, 1, 1}, euler;
    float radius = 0.1f, height = 2;
    int segments = 0, slot = 0;
    for (auto it = p.begin(); it != p.end(); ++it) {
      const std::string& k = it.key();
      bool ok = true;
      if (k == "shape") continue;
      if (k == "center") ok = readVec3(it.value(), center, why);
      else if (k == "size") ok = readVec3(it.value(), size, why);
      else if (k == "rotation") ok = readVec3(it.value(), euler, why);
      else if (k == "radius") ok = readNumber(it.value(), radius, why);
      else if (k == "height") ok = readNumber(it.value(), height, why);
      else if (k == "segments" || k == "slot") {
        // The integer test comes first, so get<int> runs only on whole numbers; 3.0 is a float in
        // JSON and is refused.
        if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() > 64)
          ok = (why = "expected a whole number 0..64", false);
        else (k == "slot" ? slot : segments) = it.value().get<int>();
      } else {
        ok = (why = "unknown member", false);
      }
      if (!ok) return why = where + " \"" + k + "\": " + why, false;
    }
    // Built only after all members are read, because radius, segments and height may stand
    // anywhere in the part.
    auto data = primitiveMesh(p["shape"].get<std::string>(), radius, segments, height);
    if (!data) return why = where + ": unknown shape '" + p["shape"].get<std::string>() + "'", false;
    // Parts naming the same slot are merged into one submesh. Skipped slots stay as empty
    // submeshes, so slots 0 and 3 alone make four entries and each index still equals its material
    // slot.
    if (m.submeshes.size() <= std::size_t(slot)) m.submeshes.resize(std::size_t(slot) + 1);
    appendPart(m.submeshes[std::size_t(slot)], *data, center, Quat::euler(euler), size);
  }
  return true;
}

}  // namespace

std::unique_ptr<Asset> loadMeshAsset(AssetStore& store, const std::string& name) {
  if (!plainName(name)) return nullptr;
  std::string path = store.contentDir() + "/meshes/" + name + ".json";
  bool exists = false;
  std::string text = readFile(path, exists);
  if (!exists) return nullptr;
  auto m = std::make_unique<Mesh>();
  std::string why;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) why = "not valid JSON";
  if (!why.empty() || !parseMesh(doc, *m, why)) {
    log::error("render: mesh '" + name + "' (" + path + ") cannot be read: " + why + "; drawn as a magenta box");
    m = std::make_unique<Mesh>();
    m->submeshes = {mesh::box()};
    m->standIn = true;
  }
  return m;
}

// ---- MeshRenderer ------------------------------------------------------------------------------

Material* MeshRenderer::material(std::size_t i) {
  if (i >= materials.size() || !materials[i]) return nullptr;
  // Growing moves the owning pointers, not the materials, so instances handed out earlier keep
  // their addresses.
  if (_slots.size() < materials.size()) _slots.resize(materials.size());
  Slot& s = _slots[i];
  // The source comparison catches code that wrote to the public materials list directly. The
  // outdated instance is then replaced and destroyed, so pointers to it must not be kept across
  // such a change.
  if (!s.instance || s.source != materials[i]) {
    s.instance = materials[i]->clone();
    s.source = materials[i];
  }
  return s.instance.get();
}

Material* MeshRenderer::sharedMaterial(std::size_t i) const { return i < materials.size() ? materials[i] : nullptr; }

void MeshRenderer::setSharedMaterial(std::size_t i, Material* m) {
  if (materials.size() <= i) materials.resize(i + 1, nullptr);
  materials[i] = m;
  // The instance goes even when m is the asset it was copied from, which is how a slot's changes
  // are undone; pointers from material(i) die with it.
  if (i < _slots.size()) _slots[i] = {};
}

std::vector<Material*> MeshRenderer::getMaterials() {
  std::vector<Material*> out;
  // Slots without a material give nullptr entries, so positions in the list still match slots.
  for (std::size_t i = 0; i < materials.size(); ++i) out.push_back(material(i));
  return out;
}

void MeshRenderer::setMaterials(const std::vector<Material*>& list) {
  // The old instances are held here while the slots are rebuilt, since the list may point at them;
  // those the list no longer names are destroyed on return.
  std::vector<Slot> old = std::move(_slots);
  std::vector<Material*> sources = materials;
  materials.assign(list.size(), nullptr);
  _slots.clear();
  _slots.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    Material* m = list[i];
    bool mine = false;
    for (std::size_t j = 0; j < old.size(); ++j)
      if (m && old[j].instance.get() == m) {
        // The instance moves together with its source, and materials gets the asset, not the
        // instance. Giving back the instances of A and B in reverse order leaves slot 0 with B's
        // instance over asset B, changes intact.
        _slots[i].instance = std::move(old[j].instance);
        _slots[i].source = old[j].source;
        materials[i] = old[j].source;
        mine = true;
        break;
      }
    if (!mine) materials[i] = m;
  }
}

const Material* MeshRenderer::drawnMaterial(std::size_t i) const {
  if (i >= materials.size()) return nullptr;
  // An instance whose asset has since been replaced is passed over here, not dropped, as drawing
  // must not alter the renderer.
  if (i < _slots.size() && _slots[i].instance && _slots[i].source == materials[i]) return _slots[i].instance.get();
  return materials[i];
}

// ---- ParticleEmitter ---------------------------------------------------------------------------

void ParticleEmitter::Play() {
  if (!isActiveAndEnabled()) {
    log::warning("render: ParticleEmitter.Play on inactive object '" + gameObject().name() + "'");
    return;
  }
  // Seeded once, on the first Play, so later bursts continue the random sequence and differ from
  // each other; changing seed after that has no effect.
  if (!_seeded) {
    _rng.seed(std::uint32_t(seed));
    _seeded = true;
  }
  emit(std::max(0, count));
  // With no emission rate, isPlaying() is already false after the burst although its particles are
  // still flying.
  _playing = emissionRate > 0;
  _emitCarry = 0;
}

// Ends emission only; live particles fly on until their lifetimes run out.
void ParticleEmitter::Stop() { _playing = false; }

void ParticleEmitter::onEnable() {
  if (playOnAwake) Play();
}

void ParticleEmitter::onDisable() {
  _live.clear();
  _playing = false;
}

void ParticleEmitter::emit(int n) {
  std::uniform_real_distribution<float> u(0.f, 1.f);
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  const float cosMax = std::cos(std::clamp(spread, 0.f, 180.f) * kDeg2Rad);
  // At 20000 live particles the rest of the request is dropped, not postponed.
  for (int k = 0; k < n && _live.size() < 20000; ++k) {
    Live p;
    // Drawing the cosine evenly spreads directions evenly over the cone's cap; drawing the angle
    // would crowd them at the axis. With spread 35, cosMax is about 0.819, so a draw of 0.5 gives
    // ct 0.910, about 24.5 degrees off the axis. The max keeps rounding from putting a negative
    // number under the root.
    float ct = 1 - u(_rng) * (1 - cosMax), st = std::sqrt(std::max(0.f, 1 - ct * ct)), phi = u(_rng) * 2 * kPi;
    Vec3 dir = rot * Vec3{st * std::cos(phi), ct, st * std::sin(phi)};
    Vec3 offset;
    if (shapeRadius > 0) {
      // Draws points in a cube until one falls inside the unit sphere, which fills the sphere
      // evenly; about half are accepted.
      do offset = Vec3{u(_rng) * 2 - 1, u(_rng) * 2 - 1, u(_rng) * 2 - 1};
      while (offset.sqrLength() > 1);
      offset *= shapeRadius;
    }
    p.position = origin + offset;
    p.velocity = dir * (speed * (1 + (u(_rng) * 2 - 1) * speedVariation));
    // The floor matters when the variation reaches 1 or more, where the product could be zero or
    // negative. The defaults, 2 s and 0.3, give 1.4 to 2.6 s.
    p.lifetime = std::max(0.05f, lifetime * (1 + (u(_rng) * 2 - 1) * lifetimeVariation));
    p.size = std::max(0.001f, size * (1 + (u(_rng) * 2 - 1) * sizeVariation));
    p.rotation = u(_rng) * 360;
    p.spinRate = (u(_rng) * 2 - 1) * spin;
    // The remainder wraps the index to 0 should the product round up to the list's size.
    p.color = colors.empty() ? Color{1, 1, 1, 1} : colors[std::size_t(u(_rng) * float(colors.size())) % colors.size()];
    _live.push_back(p);
  }
}

void ParticleEmitter::update() {
  const float dt = world().time().deltaTime;
  if (dt <= 0) return;
  if (_playing && emissionRate > 0) {
    // Carries the fraction between frames so low rates still emit: 30 per second at 0.016 s adds
    // 0.48 a frame, giving one particle on the third frame (1.44) with 0.44 left over.
    _emitCarry += emissionRate * dt;
    int n = int(_emitCarry);
    _emitCarry -= float(n);
    emit(n);
  }
  // Exponential decay makes drag independent of the frame rate: two half frames slow a particle as
  // much as one whole frame. Drag 1.2 over 1/60 s keeps about 98 % of the velocity.
  const float slow = std::exp(-std::max(0.f, drag) * dt);
  // Particles emitted just above are in the list already, so they move and age in their first
  // frame.
  for (Live& p : _live) {
    p.velocity.y -= 9.81f * gravity * dt;
    p.velocity *= slow;
    p.position += p.velocity * dt;
    p.rotation += p.spinRate * dt;
    p.age += dt;
  }
  _live.erase(std::remove_if(_live.begin(), _live.end(), [](const Live& p) { return p.age >= p.lifetime; }),
              _live.end());
}

// ---- QualitySettings ---------------------------------------------------------------------------

QualitySettings* QualitySettings::of(World& world) {
  RenderSystem* r = world.system<RenderSystem>();
  return r ? &r->quality() : nullptr;
}

bool QualitySettings::setQualityLevel(int index) {
  if (index < 0 || index >= int(_levels.size())) {
    log::warning("render: quality level " + std::to_string(index) + " does not exist (0.." +
                 std::to_string(int(_levels.size()) - 1) + "); keeping " + std::to_string(_level));
    return false;
  }
  _level = index;
  // Moves even when the same level is chosen again.
  ++_revision;
  return true;
}

std::vector<std::string> QualitySettings::qualityNames() const {
  std::vector<std::string> out;
  for (const QualityLevel& q : _levels) out.push_back(q.name);
  return out;
}

void QualitySettings::setLevels(std::vector<QualityLevel> levels) {
  // An empty list would leave the current level nothing to index and give the clamp below an upper
  // bound of -1.
  if (levels.empty()) {
    log::warning("render: empty quality level list ignored");
    return;
  }
  _levels = std::move(levels);
  // Keeps the index valid in a shorter list: level 2 becomes 1 when only two levels remain.
  _level = std::clamp(_level, 0, int(_levels.size()) - 1);
  ++_revision;
}

// ---- Conversions -------------------------------------------------------------------------------

RVec3 toDevicePoint(Vec3 p) { return {p.x, p.y, -p.z}; }

// F * M * F with F = diag(1, 1, -1, 1): the same transform seen in the device's axes.
static RMat4 flipZ(const RMat4& m) {
  // Only entries in row 2 or column 2, but not both, change sign; at (2, 2) the two flips cancel.
  // A z translation of 5 becomes -5, and the determinant is unchanged, so a mirrored model still
  // tests as mirrored.
  RMat4 r = m;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if ((row == 2) != (col == 2)) r.at(row, col) = -m.at(row, col);
  return r;
}

RMat4 toDeviceModel(const float engineLocalToWorld[16]) {
  RMat4 m;
  // The 16 values are taken in storage order with no transpose, so both matrix types must keep the
  // same layout.
  std::copy(engineLocalToWorld, engineLocalToWorld + 16, m.m.begin());
  return flipZ(m);
}

}  // namespace cr
