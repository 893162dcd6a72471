// RenderSystem: one FrameDesc a frame from the scene's cameras, light, renderers, particles and
// canvases.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/gfx/internal/UiGeometry.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Render.h"
#include "platform/render/Sprites.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

namespace {

// Copies the sixteen floats in the order localToWorld writes them, so RMat4 must use the same
// element layout. The result is still in engine axes; callers multiply first and convert the
// finished product with flipped.
RMat4 engineMatrix(const Transform& t) {
  float m[16];
  t.localToWorld(m);
  RMat4 r;
  std::copy(m, m + 16, r.m.begin());
  return r;
}

// Converts a whole matrix from engine to device axes. It belongs at the end of a matrix product,
// applied once: vertices are already mirrored by toDeviceMesh, and a second conversion would no
// longer match them.
RMat4 flipped(const RMat4& m) {
  float raw[16];
  std::copy(m.m.begin(), m.m.end(), raw);
  return toDeviceModel(raw);
}

// Changes the type, not the axes. Both callers wrap the matrix they build from it in flipped,
// which does the axis change.
RQuat toRQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Mesh data from engine axes to device axes: Z flipped, so triangles wind the other way round.
MeshData toDeviceMesh(MeshData d) {
  // The mesh came in by value, so mirroring it leaves the caller's data, such as a loaded asset,
  // in engine axes.
  for (RVec3& p : d.positions) p.z = -p.z;
  for (RVec3& n : d.normals) n.z = -n.z;
  // Mirroring one axis turns front faces into back faces. Swapping the last two corners, (0, 1, 2)
  // to (0, 2, 1), restores the facing. The bound t + 2 leaves an incomplete triangle at the end
  // untouched.
  for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) std::swap(d.indices[t + 1], d.indices[t + 2]);
  return d;
}

// Builds the cache key from the parameters that change the geometry, for example
// "roundedBox|4|0.250000". Size is absent because it is applied as scale in the model matrix, so
// boxes of different sizes share one mesh. A new primitive that depends on radius or height must
// be added here, or differing shapes would share the first one built.
std::string primitiveKey(const MeshRenderer& r) {
  std::string k = r.mesh + "|" + std::to_string(r.segments);
  if (r.mesh == "roundedBox") k += "|" + std::to_string(r.radius);
  if (r.mesh == "capsule") k += "|" + std::to_string(r.height);
  return k;
}

MaterialParams magenta() {
  MaterialParams p;
  p.baseColor = {1, 0, 1, 1};
  p.unlit = true;
  return p;
}

}  // namespace

// Takes ownership of the headless device, which must not be null: it is the device in use until
// setDevice names another and the one returned to afterwards. Members initialise in declaration
// order, so _headless has to be declared before _device.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> headless, std::string fontPath)
    : _headless(std::move(headless)), _device(_headless.get()), _fontPath(std::move(fontPath)) {
  if (!_fontPath.empty()) _device->loadFont(_fontPath);
  watchDevice(_device);
}

// The body runs before the members are destroyed, so _device is still valid here even when it
// points at the owned headless device.
RenderSystem::~RenderSystem() {
  // A device handed in from outside may outlive this system: it must not call back into it.
  if (_device) _device->setFrameRequest({});
}

// Chooses how frames are driven. A device that shows frames is rendered to on every update and
// needs no callback; another one asks for its frame through renderIfDue. The callback captures
// this, which is why setDevice and the destructor clear it.
void RenderSystem::watchDevice(RenderDevice* device) {
  if (device->showsFrames()) device->setFrameRequest({});
  else device->setFrameRequest([this] { renderIfDue(); });
}

// Switches output to another device, or back to the headless one when given null. The device
// passed in is not owned and must stay valid until it is replaced or this system is destroyed.
// Passing the current device again keeps all caches.
void RenderSystem::setDevice(RenderDevice* device) {
  RenderDevice* next = device ? device : _headless.get();
  if (next == _device) return;
  // The old device loses its callback first; otherwise reading from it later would render a frame
  // to the new one.
  _device->setFrameRequest({});
  _device = next;
  watchDevice(_device);
  // Mesh and texture handles belong to the device that created them, so both caches start again.
  // Clearing _meshes also leaves the entry pointers in _renderers dangling; resetting _listsWorld
  // makes refreshLists drop them before they are used.
  _meshes.clear();
  _textures.clear();
  _listsWorld = nullptr;  // the renderers' cached meshes were made on the old device
  // Forgets what was applied, so the next applyQuality sends the levels to the new device.
  _appliedRevision = -1;
  if (!_fontPath.empty()) _device->loadFont(_fontPath);
}

// Indices outside 0 to 255 are ignored. A null sprite still occupies its index, so addUi will not
// put a default there.
void RenderSystem::setTextSprite(int index, Sprite* sprite) {
  if (index >= 0 && index < 256) _textSprites[index] = sprite;
}

// Sends the settings when their revision has changed. The list of levels goes first because the
// current level is chosen from it.
void RenderSystem::applyQuality() {
  if (_appliedRevision == _quality.revision()) return;
  _appliedRevision = _quality.revision();
  _device->setQualityLevels(_quality.levels());
  _device->setQualityLevel(_quality.qualityLevel());
}

void RenderSystem::afterLateUpdate(World& world) {
  // With autoRender off no frame is marked as due either, so the caller has to call render itself.
  if (!autoRender) return;
  // A device that shows nothing gets the frame only when someone reads what it received; the
  // quality level reaches it every frame all the same (a revision check when nothing changed).
  if (_device->showsFrames()) {
    render(world);
  } else {
    applyQuality();
    // Keeps a bare pointer: the world must live until the frame is read or rendered.
    _dueWorld = &world;
  }
}

// Draws the postponed frame when the device asks for it. Ten updates without a read cost one
// frame, built from the world as it stands at the read and not as it was at the update.
void RenderSystem::renderIfDue() {
  if (!_dueWorld) return;
  World& world = *_dueWorld;
  _dueWorld = nullptr;  // before rendering: the device's readers call back in
  render(world);
}

void RenderSystem::render(World& world) {
  // A direct render also settles a postponed frame, so a read during or after it does not draw the
  // same world again.
  _dueWorld = nullptr;
  applyQuality();
  FrameDesc f = buildFrame(world);
  const ScreenInfo& s = world.screen();
  _device->beginFrame(s.width, s.height);
  _device->submit(f);
  _device->present();
  ++_frames;
}

// Both the primitive and the asset path in meshFor upload through here, so the axis conversion
// happens exactly once per mesh.
MeshHandle RenderSystem::upload(const MeshData& data) { return _device->createMesh(toDeviceMesh(data)); }

// Returns the texture for a sprite, creating it on first use and caching it by sprite address.
// Changes to the pixels after that are not picked up until setDevice clears the cache.
TextureHandle RenderSystem::textureOf(const Sprite* sprite) {
  if (!sprite) return {};
  if (auto it = _textures.find(sprite); it != _textures.end()) return it->second;
  const std::vector<uint8_t>& rgba = sprite->pixels();
  // The empty result is not cached, so a sprite whose pixels arrive later gets its texture on a
  // later frame.
  if (rgba.empty()) return {};
  TextureOptions o;
  o.repeat = true;  // floor and sticker textures tile; UI sprites never leave 0..1
  TextureHandle h = _device->createTexture(sprite->width, sprite->height, rgba, o);
  _textures[sprite] = h;
  return h;
}

// Finds or creates the uploaded mesh that renderers with equal keys share. The "asset:" prefix
// keeps a loaded mesh from colliding with a primitive's key.
const RenderSystem::MeshEntry& RenderSystem::meshFor(World& world, const MeshRenderer& r) {
  const bool primitive = isPrimitiveName(r.mesh);
  const std::string key = primitive ? primitiveKey(r) : "asset:" + r.mesh;
  if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
  MeshEntry e;
  if (primitive) {
    e.submeshes.push_back(upload(*primitiveMesh(r.mesh, r.radius, r.segments, r.height)));
  } else if (Mesh* m = world.assets() ? world.assets()->get<Mesh>(r.mesh) : nullptr) {
    // An empty submesh keeps its place with an invalid handle. Dropping it would shift the later
    // submeshes onto the wrong material slots.
    for (const MeshData& d : m->submeshes) e.submeshes.push_back(d.indices.empty() ? MeshHandle{} : upload(d));
    e.standIn = m->standIn;
  } else {
    // The insert succeeds once per name, so a missing mesh is logged once and not every frame.
    if (_reportedMeshes.insert(r.mesh).second)
      log::error("render: missing mesh '" + r.mesh + "' (object '" + r.gameObject().name() +
                 "'); drawn as a magenta box");
    // The box is stored under the missing asset's key, so an asset loaded afterwards does not
    // replace it until the cache is cleared.
    e.submeshes.push_back(upload(mesh::box()));
    e.standIn = true;
  }
  return _meshes[key] = std::move(e);
}

// Spares the string building and map search of meshFor on frames where nothing changed. It
// compares the renderer's shape fields with the copies taken at the last lookup; a newly listed
// renderer has no entry and is looked up at once.
const RenderSystem::MeshEntry& RenderSystem::meshOf(World& world, RendererEntry& e) {
  const MeshRenderer& r = *e.renderer;
  if (!e.entry || e.mesh != r.mesh || e.segments != r.segments || e.radius != r.radius || e.height != r.height) {
    e.entry = &meshFor(world, r);  // _meshes is a map: the entry stays where it is until setDevice
    e.mesh = r.mesh;
    e.segments = r.segments;
    e.radius = r.radius;
    e.height = r.height;
  }
  return *e.entry;
}

// Rebuilds the component lists when the world or its activation revision differs from the last
// build. Between rebuilds the lists may hold components that are no longer enabled, so their users
// test isActiveAndEnabled again.
void RenderSystem::refreshLists(World& world) {
  if (_listsWorld == &world && _listsRevision == world.activationRevision()) return;
  std::vector<RendererEntry> previous;
  // The swap empties _renderers and keeps the old entries for the matching pass below.
  previous.swap(_renderers);
  _cameras.clear();
  _lights.clear();
  _emitters.clear();
  for (GameObject* o : world.allObjects()) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) _renderers.push_back({r});
      else if (auto* cam = dynamic_cast<Camera*>(c.get())) _cameras.push_back(cam);
      else if (auto* l = dynamic_cast<Light*>(c.get())) _lights.push_back(l);
      else if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) _emitters.push_back(e);
    }
  }
  // Keep the meshes already looked up (same device): renderers that stayed keep their entry.
  if (_listsWorld == &world) {
    // Both lists are in creation order: one forward pass matches the renderers that stayed.
    std::size_t j = 0;
    // With A, B, C before and A, C, D now, A matches at 0, C is found at 2 by stepping over B, and
    // D starts at the end and stays new. Old renderer pointers are compared but not followed,
    // since their objects may be gone.
    for (RendererEntry& e : _renderers) {
      std::size_t k = j;
      while (k < previous.size() && previous[k].renderer != e.renderer) ++k;
      // j stays put here, so the next renderer searches from the same place and can still find its
      // old entry.
      if (k == previous.size()) continue;  // newly enabled
      e = std::move(previous[k]);
      j = k + 1;
    }
  }
  _listsWorld = &world;
  _listsRevision = world.activationRevision();
}

Camera* RenderSystem::pickCamera(World& world) const {
  // "Main Camera" when it has an enabled one, else the enabled camera of highest depth.
  if (GameObject* mc = world.find("Main Camera"))
    if (Camera* c = mc->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  Camera* cam = nullptr;
  // The strict comparison gives a tie to the camera listed first: depths 0, 2, 2 pick the second.
  // With no enabled camera the result is null.
  for (Camera* c : _cameras)
    if (c->isActiveAndEnabled() && (!cam || c->depth > cam->depth)) cam = c;
  return cam;
}

void RenderSystem::addCamera(const Camera& cam, FrameDesc& f) const {
  const Transform& t = cam.transform();
  // Scale is fixed at 1 so that a scaled camera object does not stretch the view. The view matrix
  // is the inverse of this pose.
  RMat4 pose = flipped(RMat4::trs({t.position().x, t.position().y, t.position().z}, toRQuat(t.rotation()), {1, 1, 1}));
  f.camera.view = inverse(pose);
  // A rig on the camera blends the field of view of the orbit cameras it shows.
  const CameraRig* rig = cam.gameObject().getComponent<CameraRig>();
  const float fov = rig && rig->isActiveAndEnabled() ? rig->fieldOfView : cam.fieldOfView;
  f.camera.fovYDegrees = std::clamp(fov, 1.f, 179.f);
  f.camera.nearPlane = std::max(0.001f, cam.nearClipPlane);
  // Keeps the far plane beyond the near one whatever the scene says: near 0.3 with far 0.1 gives
  // far 0.6.
  f.camera.farPlane = std::max(f.camera.nearPlane * 2, cam.farClipPlane);
  f.camera.orthographic = cam.orthographic;
  // orthographicSize is half the visible height, so 5 shows 10 units.
  f.camera.orthoHeight = std::max(0.001f, cam.orthographicSize * 2);
  f.camera.postProcessing = cam.postProcessing;
  f.camera.clearColor = toRColor(cam.backgroundColor);
}

// When no light is enabled, f.light keeps the values FrameDesc starts with.
void RenderSystem::addLight(FrameDesc& f) const {
  // The first enabled light in creation order is the sun.
  for (const Light* l : _lights) {
    if (!l->isActiveAndEnabled()) continue;
    Vec3 d = l->transform().forward();
    f.light.direction = toDevicePoint(d);
    f.light.color = toRColor(l->color);
    f.light.intensity = l->intensity;
    f.light.castsShadows = l->shadows;
    f.light.shadowStrength = l->shadowStrength;
    f.light.shadowDistance = l->shadowDistance;
    f.light.ambientSky = toRColor(l->ambientSky);
    f.light.ambientGround = toRColor(l->ambientGround);
    f.light.ambientIntensity = l->ambientIntensity;
    return;
  }
}

// Adds one draw item for each valid submesh. Items of one renderer share its model matrix and
// shadow flags and differ in mesh and material.
void RenderSystem::addRenderers(World& world, FrameDesc& f) {
  for (RendererEntry& entry : _renderers) {
    MeshRenderer* r = entry.renderer;
    if (!r->isActiveAndEnabled()) continue;
    const MeshEntry& e = meshOf(world, entry);
    // Places the mesh within its object. This matrix stands on the right of the product below, so
    // it applies before the object's own transform.
    RMat4 local = RMat4::trs({r->center.x, r->center.y, r->center.z}, toRQuat(r->meshRotation),
                             {r->size.x, r->size.y, r->size.z});
    RMat4 model = flipped(engineMatrix(r->transform()) * local);
    for (std::size_t i = 0; i < e.submeshes.size(); ++i) {
      if (!e.submeshes[i].valid()) continue;
      DrawItem it;
      it.mesh = e.submeshes[i];
      it.model = model;
      // Submeshes beyond the last material reuse it: three submeshes with two materials take slots
      // 0, 1, 1. The zero case is separate because 0 - 1 would wrap round in an unsigned type.
      const std::size_t slot = r->materialCount() == 0 ? 0 : std::min(i, r->materialCount() - 1);
      const Material* m = r->drawnMaterial(slot);
      if (e.standIn) {
        it.material = magenta();
      } else {
        it.material = toMaterialParams(m);
        if (m && m->texture) it.material.texture = textureOf(m->texture);
      }
      it.castsShadow = r->castShadows;
      it.receivesShadow = r->receiveShadows;
      it.isStatic = r->isStatic;
      f.items.push_back(std::move(it));
    }
  }
}

// Copies live particles into one batch per emitter. Their positions get an axis change but no
// emitter transform, so they must already be in world space.
void RenderSystem::addParticles(FrameDesc& f) {
  for (ParticleEmitter* e : _emitters) {
    if (!e->isActiveAndEnabled() || e->particles().empty()) continue;
    ParticleBatch b;
    b.shape = e->shape == ParticleShapeKind::Disc      ? ParticleShape::Disc
              : e->shape == ParticleShapeKind::Sparkle ? ParticleShape::Sparkle
                                                       : ParticleShape::Square;
    b.additive = e->additive;
    for (const ParticleEmitter::Live& p : e->particles()) {
      Particle q;
      q.position = toDevicePoint(p.position);
      // Runs from 0 at birth to 1 at the end of the lifetime. At 0.9 the fade below is (1 - 0.9) *
      // 5 = 0.5, while up to 0.8 it is held at 1. A sparkle ends at 0.3 of its size.
      float life = p.age / p.lifetime;
      // Fade out over the last fifth; sparkles also shrink.
      float fade = std::clamp((1 - life) * 5, 0.f, 1.f);
      q.size = e->shape == ParticleShapeKind::Sparkle ? p.size * (1 - life * 0.7f) : p.size;
      q.color = toRColor(p.color);
      q.color.a *= fade;
      q.rotationDegrees = p.rotation;
      b.particles.push_back(q);
    }
    f.particles.push_back(std::move(b));
  }
}

// Gathers the whole frame without touching the device's frame calls, though new meshes and
// textures are created on the way. refreshLists must run first because the camera, light, renderer
// and particle steps read its lists.
FrameDesc RenderSystem::buildFrame(World& world) {
  refreshLists(world);
  FrameDesc f;
  Camera* cam = pickCamera(world);
  if (cam) addCamera(*cam, f);
  addLight(f);
  // Without a camera there is no 3D view: only the clear colour and the user interface.
  if (cam) {
    addRenderers(world, f);
    addParticles(f);
  }
  addUi(world, f);
  return f;
}

// ---- User interface ----------------------------------------------------------------------------

namespace {

// No first rectangle means no clipping so far, and the second is taken whole. Spans 0 to 100 and
// 60 to 160 leave 60 to 100. Rectangles that do not meet give zero size, not a negative one.
std::optional<UiRect> intersect(const std::optional<UiRect>& a, const UiRect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return UiRect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

FillMethod fillOf(ImageFill f) {
  switch (f) {
    case ImageFill::Horizontal: return FillMethod::Horizontal;
    case ImageFill::Vertical: return FillMethod::Vertical;
    case ImageFill::Radial360: return FillMethod::Radial360;
    default: return FillMethod::None;
  }
}

// Reads the anchor as a cell in rows of three, top row first: 5 has remainder 2, right, and
// quotient 1, middle. The order of the TextAnchor values must keep to this.
void alignOf(TextAnchor a, TextAlign& h, TextVAlign& v) {
  const int i = int(a);
  h = i % 3 == 0 ? TextAlign::Left : i % 3 == 1 ? TextAlign::Center : TextAlign::Right;
  v = i / 3 == 0 ? TextVAlign::Top : i / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

}  // namespace

// Walks each canvas hierarchy, turns images and labels into quads and texts, and sorts them by
// canvas into the draw order of the frame.
void RenderSystem::addUi(World& world, FrameDesc& f) {
  if (!_textSpritesDefaulted && world.assets()) {
    // Set once assets exist, so the defaults are tried on later frames until then and looked up
    // once. The count test keeps sprites already given through setTextSprite.
    _textSpritesDefaulted = true;
    const std::pair<int, const char*> defaults[] = {{0, "coin"}, {1, "star"}, {2, "clock"}, {16, "lock"}};
    for (auto [i, n] : defaults)
      if (!_textSprites.count(i)) _textSprites[i] = world.assets()->get<Sprite>(n);
  }
  if (!_textSprites.empty()) {
    // The map is ordered, so its last key is the largest: keys 0, 1, 2 and 16 give 17 places, and
    // those between stay without a texture.
    f.ui.sprites.resize(std::size_t(_textSprites.rbegin()->first) + 1);
    for (auto [i, s] : _textSprites) f.ui.sprites[std::size_t(i)].texture = textureOf(s);
  }

  const float screenH = float(world.screen().height);
  // Quads and texts share one list so that they can overlap in hierarchy order.
  struct Entry {
    int sort;
    std::size_t order;
    std::variant<UiQuad, UiText> item;
  };
  std::vector<Entry> entries;
  std::size_t order = 0;
  // Rectangles in the device's frame: origin top-left, y down.
  auto toFrame = [screenH](float x, float yBottom, float w, float h) {
    // The layout measures y up from the bottom. On a screen 1080 high, a bottom of 100 and height
    // of 50 give a top of 930.
    return UiRect{x, screenH - (yBottom + h), w, h};
  };

  // The sort, scale and clip arguments are passed by value, so what one object changes reaches its
  // descendants but not its siblings. An inactive object ends the walk for its whole subtree.
  std::function<void(GameObject*, int, float, std::optional<UiRect>)> walk = [&](GameObject* o, int sort, float scale,
                                                                                 std::optional<UiRect> clip) {
    if (!o->activeInHierarchy()) return;
    if (Canvas* c = o->getComponent<Canvas>()) {
      // A nested canvas replaces the inherited order and scale instead of adding to them; the clip
      // carries on through it.
      sort = c->sortingOrder;
      scale = c->scaleFactor();
    }
    RectTransform* rt = o->getComponent<RectTransform>();
    if (rt && !o->getComponent<Canvas>()) {
      ScreenRect r = rt->screenRect();
      const float w = std::fabs(r.w), h = std::fabs(r.h);
      if (Image* img = o->getComponent<Image>(); img && img->isActiveAndEnabled() && img->color.a > 0) {
        float rot = rt->screenRotation();
        Vec2 c = r.center();
        if (std::fabs(rot) > 1e-3f) {
          // The rectangle turns about its pivot; the device turns quads about their centre.
          Vec2 p = rt->pivotOnScreen(), d = c - p;
          float a = rot * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
          // Turns the offset from pivot to centre: an offset of (50, 0) at 90 degrees becomes (0,
          // 50).
          c = {p.x + d.x * cs - d.y * sn, p.y + d.x * sn + d.y * cs};
        }
        UiQuad q;
        q.rect = toFrame(c.x - w * 0.5f, c.y - h * 0.5f, w, h);
        q.color = toRColor(img->color);
        q.rotationDegrees = -rot;  // counter-clockwise in the layout, clockwise on the device
        // A shape sprite is drawn by its corner radius without a texture. A negative radius means
        // fully rounded ends: 200 by 60 gives 30.
        if (const auto* shape = dynamic_cast<const ShapeSprite*>(img->sprite))
          q.cornerRadius = shape->cornerRadius < 0 ? std::min(w, h) * 0.5f : shape->cornerRadius * scale;
        else q.texture = textureOf(img->sprite);
        q.fill = fillOf(img->fillMethod);
        q.fillAmount = std::clamp(img->fillAmount, 0.f, 1.f);
        // Needs q.fill set first, because the origin index is interpreted for that fill method.
        q.fillOrigin = fillOriginFromIndex(q.fill, img->fillOrigin);
        q.fillClockwise = img->fillClockwise;
        q.clip = clip;
        entries.push_back({sort, order++, q});
      }
      // Comes after the image, so a label on the same object draws over it.
      if (Text* t = o->getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0) {
        UiText u;
        u.text = t->text;
        u.rect = toFrame(r.x, r.y, w, h);
        u.fontSizePx = t->fontSize * scale;
        u.color = toRColor(t->color);
        alignOf(t->alignment, u.align, u.valign);
        u.wrap = true;
        u.shrinkToFit = t->shrinkToFit;
        u.clip = clip;
        if (t->outlineColor.a > 0 && t->outlineWidth > 0) {
          // Eight copies round the label in the outline colour, under it.
          const float d = t->outlineWidth * scale, e = d * 0.7071f;
          const float offsets[8][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {e, -e}, {-e, e}, {-e, -e}};
          Color oc = t->outlineColor;
          // The outline fades along with its label.
          oc.a *= t->color.a;
          for (const auto& off : offsets) {
            UiText rim = u;
            rim.rect.x += off[0];
            rim.rect.y += off[1];
            rim.color = toRColor(oc);
            rim.plainColor = true;
            entries.push_back({sort, order++, std::move(rim)});
          }
        }
        // Moved last, after the rim copies were taken from it, and so drawn above them.
        entries.push_back({sort, order++, std::move(u)});
      }
      // A scroll view shows its content only inside its own rectangle.
      if (ScrollRect* sr = o->getComponent<ScrollRect>(); sr && sr->isActiveAndEnabled())
        clip = intersect(clip, toFrame(r.x, r.y, w, h));
    }
    // Children follow their parent's entries and so draw over them. A scroll view narrows the clip
    // after its own graphics were added, so it affects the content alone.
    for (GameObject* ch : o->children()) walk(ch, sort, scale, clip);
  };
  // Roots without a canvas beneath them are skipped; the others start at order 0, scale 1 and no
  // clip.
  for (GameObject* root : world.roots())
    if (root->getComponentInChildren<Canvas>()) walk(root, 0, 1.f, std::nullopt);
  // Canvases of higher sorting order draw on top; within one, hierarchy order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sort < b.sort; });
  f.ui.items.reserve(entries.size());
  // The sorted sequence is the draw order: items of a canvas at order 0 come before those of one
  // at 10, even if the walk met them later.
  for (Entry& e : entries) f.ui.items.push_back(std::move(e.item));
}

}  // namespace cr
