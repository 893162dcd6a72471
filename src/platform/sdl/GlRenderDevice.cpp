/*
 * Renders frames with OpenGL: a sun shadow map, the lit scene and particles in an offscreen
 * target, then a final pass into the window with the UI on top. A frame is beginFrame, any number
 * of submit calls, then present. beginFrame sizes the targets and resets the tallies, submit draws
 * 3D content at once but only queues its UI list, and present composes the picture and draws the
 * queue. Meshes and textures sit in maps keyed by handle id; an unknown mesh is skipped and an
 * unknown texture becomes white.
 */
#include "platform/sdl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/gfx/internal/DrawBatching.h"
#include "platform/gfx/internal/ShadowFit.h"
#include "platform/gfx/internal/TextLayout.h"
#include "platform/sdl/internal/GlShaders.h"
#include "platform/sdl/internal/GlTargets.h"
#include "platform/sdl/internal/GlUiRenderer.h"

namespace cr {
namespace {

// The clamp applies to the sRGB input only; scale multiplies the linear result, so a strong light
// can exceed 1.
RVec3 linearRgb(RColor c, float scale = 1.0f) {
  return {srgbToLinear(std::clamp(c.r, 0.0f, 1.0f)) * scale, srgbToLinear(std::clamp(c.g, 0.0f, 1.0f)) * scale,
          srgbToLinear(std::clamp(c.b, 0.0f, 1.0f)) * scale};
}

// With a buffer bound, glVertexAttribPointer takes a byte offset in the form of a pointer.
void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Particle instance: position and size, linear colour with alpha, rotation.
constexpr std::size_t kParticleFloats = 9;

}  // namespace

// Looks each name up once per program. A name the program lacks is cached as -1, which glUniform
// calls silently ignore.
GLint GlRenderDevice::Program::at(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

GlRenderDevice::GlRenderDevice() {
  // Two builds of the scene shader differ in the number of shadow taps; submit picks one by the
  // quality level.
  _scene.id = gl::buildProgram("scene", gl::kSceneVs, gl::sceneFragmentSource(16).c_str());
  _scene4.id = gl::buildProgram("scene (4 shadow taps)", gl::kSceneVs, gl::sceneFragmentSource(4).c_str());
  _shadow.id = gl::buildProgram("shadow", gl::kShadowVs, gl::kShadowFs);
  _particle.id = gl::buildProgram("particle", gl::kParticleVs, gl::kParticleFs);
  _resolve.id = gl::buildProgram("resolve", gl::kFullscreenVs, gl::kResolveFs);
  _resolveMs.id = gl::buildProgram("resolve multisampled", gl::kFullscreenVs, gl::kResolveMsFs);
  _postFx.id = gl::buildProgram("post", gl::kFullscreenVs, gl::kPostFs);
  _bright.id = gl::buildProgram("bloom bright", gl::kFullscreenVs, gl::kBrightFs);
  _blur.id = gl::buildProgram("bloom blur", gl::kFullscreenVs, gl::kBlurFs);
  _targets = std::make_unique<GlTargets>();
  _ui = std::make_unique<GlUiRenderer>();
  // One failed program is enough to clear _ok, after which beginFrame, submit, present and
  // readPixels return early.
  _ok = _scene.id && _scene4.id && _shadow.id && _particle.id && _resolve.id && _resolveMs.id && _postFx.id &&
        _bright.id && _blur.id && _ui->ok();
  if (!_ok) log::error("render: the GL device is unusable; nothing will be drawn");

  // The fullscreen passes read no attributes, but a core profile still needs some vertex array
  // bound to draw.
  glGenVertexArrays(1, &_emptyVao);
  glGenBuffers(1, &_instanceVbo);
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_particleVbo);
  glBindVertexArray(_particleVao);
  // All three attributes advance once per particle, not per vertex. Their pointers are set for
  // each batch in renderParticles.
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  // Bound in place of a texture that is unset or gone, so the sampler has something valid to read.
  _whiteTexture = gl::createWhiteTexture();
}

// Needs the GL context to be current still, for the deletes here and for the members destroyed
// after this body.
GlRenderDevice::~GlRenderDevice() {
  for (auto& [id, m] : _meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
  for (Program* p : {&_scene, &_scene4, &_shadow, &_particle, &_resolve, &_resolveMs, &_postFx, &_bright, &_blur})
    if (p->id) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &_emptyVao);
  glDeleteBuffers(1, &_instanceVbo);
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteBuffers(1, &_particleVbo);
  glDeleteTextures(1, &_whiteTexture);
}

// ---- Resources ----------------------------------------------------------------------------------------

MeshHandle GlRenderDevice::createMesh(const MeshData& data) {
  // A rejected mesh yields an empty handle and creates no GL objects.
  std::string why = validateMesh(data);
  if (!why.empty()) {
    log::error("render: mesh rejected: " + why);
    return {};
  }
  MeshData local;
  const MeshData* src = &data;
  // The data is copied only when normals must be computed; src then points at the copy, so local
  // has to live until the uploads are done.
  if (data.normals.empty()) {
    local = data;
    mesh::computeNormals(local);
    src = &local;
  }
  const std::size_t n = src->positions.size();
  std::vector<float> interleaved;
  // Eight floats a vertex: position, normal, uv. The stride and offsets below must follow this
  // layout.
  interleaved.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    const RVec3& p = src->positions[i];
    const RVec3& nn = src->normals[i];
    RVec2 uv = src->uvs.empty() ? RVec2{} : src->uvs[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
  }
  Mesh m;
  m.indexCount = GLsizei(src->indices.size());
  m.bounds = mesh::bounds(*src);
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
  glEnableVertexAttribArray(gl::kNormal);
  glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, offset(3 * sizeof(float)));
  glEnableVertexAttribArray(gl::kUv);
  glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, offset(6 * sizeof(float)));
  // Instance attributes: enabled here, pointed at the frame's instance buffer per draw.
  for (GLuint a = gl::kModel0; a <= gl::kEmission; ++a) {
    // Enables and divisors are stored in the vertex array, so setting them once here serves every
    // later draw of the mesh.
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // The index buffer binding is recorded in the bound vertex array, so it has to be made before
  // the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(src->indices.size() * sizeof(std::uint32_t)), src->indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  // Meshes and textures draw ids from the same rising counter. The world box cache in submit
  // depends on a mesh id not coming back for another mesh.
  std::uint32_t id = _nextId++;
  _meshes[id] = m;
  return {id};
}

// An unknown or already destroyed handle is ignored.
void GlRenderDevice::destroyMesh(MeshHandle h) {
  auto it = _meshes.find(h.id);
  if (it == _meshes.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  _meshes.erase(it);
}

TextureHandle GlRenderDevice::createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                                            TextureOptions options) {
  // The byte count must match exactly, 16 for a 2 x 2 picture, because glTexImage2D reads that
  // much without checking. The product is taken in size_t so that large sizes do not overflow int.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    log::error("render: texture rejected: " + std::to_string(width) + "x" + std::to_string(height) + " with " +
               std::to_string(rgba.size()) + " bytes");
    return {};
  }
  Texture t{0, width, height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are tightly packed. This setting belongs to the context and stays in force after the
  // call.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GLint mag = options.linearFilter ? GL_LINEAR : GL_NEAREST;
  // Without mipmaps the minifying filter must be a plain one: GL's default expects mip levels and
  // would leave the texture incomplete.
  GLint min = options.mipmaps ? (options.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  if (options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  std::uint32_t id = _nextId++;
  _textures[id] = t;
  return {id};
}

void GlRenderDevice::destroyTexture(TextureHandle h) {
  auto it = _textures.find(h.id);
  if (it == _textures.end()) return;
  glDeleteTextures(1, &it->second.id);
  _textures.erase(it);
}

bool GlRenderDevice::loadFont(const std::string& path) { return _ui->loadFont(path); }

RVec2 GlRenderDevice::measureText(const std::string& text, float fontSizePx) {
  if (!_ui->font().loaded()) return {};
  // The cr:: picks the free function, which this member's name would otherwise hide.
  return cr::measureText(text, fontSizePx, _ui->font());
}

const GlRenderDevice::Mesh* GlRenderDevice::findMesh(MeshHandle h) const {
  auto it = _meshes.find(h.id);
  return it == _meshes.end() ? nullptr : &it->second;
}

// Returns 0 for an unknown handle, which the draw code reads as "no texture".
GLuint GlRenderDevice::glTexture(TextureHandle h) const {
  auto it = _textures.find(h.id);
  return it == _textures.end() ? 0 : it->second.id;
}

// ---- Frame ----------------------------------------------------------------------------------------------

void GlRenderDevice::ensureTargets() {
  const QualityLevel& q = currentQuality();
  // Only the 3D scene is scaled: a 1280-wide window at 0.75 renders 960 wide, while the final
  // picture and UI keep the window's size. The floor of 1 avoids an empty target.
  int sw = std::max(1, int(std::lround(float(_width) * q.resolutionScale)));
  int sh = std::max(1, int(std::lround(float(_height) * q.resolutionScale)));
  _targets->ensure(sw, sh, q.msaa, _width, _height, q.shadowMapSize);
}

void GlRenderDevice::beginFrame(int width, int height) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _submits = 0;
  _postThisFrame = false;
  _pendingUi.clear();
  // The targets are about to be overwritten, so readPixels can no longer rebuild the last
  // presented frame from them.
  _recomposable = false;
  _building = {};
  // With a zero-sized window the whole frame is skipped; submit and present make the same test.
  if (!_ok || _width == 0 || _height == 0) return;
  ensureTargets();
  _ui->beginFrame();
}

void GlRenderDevice::appendInstances(const FrameDesc& frame, const std::vector<DrawBatch>& batches,
                                     std::vector<std::size_t>& starts) {
  // starts[b] is the index of batch b's first instance in the shared _instances array. If 10
  // instances are there already, batches of 3 and 2 items get starts 10 and 13.
  starts.clear();
  for (const DrawBatch& b : batches) {
    starts.push_back(_instances.size());
    for (std::uint32_t i : b.items) {
      const DrawItem& it = frame.items[i];
      ResolvedMaterial m = resolveMaterial(it.material);
      Instance inst;
      std::memcpy(inst.model, it.model.m.data(), sizeof inst.model);
      inst.color[0] = m.albedoLinear.r;
      inst.color[1] = m.albedoLinear.g;
      inst.color[2] = m.albedoLinear.b;
      inst.color[3] = m.albedoLinear.a;
      inst.params[0] = m.smoothness;
      inst.params[1] = m.metalness;
      // Flags travel as floats in spare vector components, so they vary per instance without
      // splitting a batch.
      inst.params[2] = it.receivesShadow ? 1.0f : 0.0f;
      inst.params[3] = m.unlit ? 1.0f : 0.0f;
      inst.emission[0] = m.emissionLinear.r;
      inst.emission[1] = m.emissionLinear.g;
      inst.emission[2] = m.emissionLinear.b;
      // Filler: drawBatches points the emission attribute at three components only.
      inst.emission[3] = 0;
      _instances.push_back(inst);
    }
  }
}

// Outside the shadow pass, _lit must already be set and in use, since uniforms are written through
// it. The instance buffer must hold what appendInstances collected for the same batches.
void GlRenderDevice::drawBatches(const std::vector<DrawBatch>& batches, const std::vector<std::size_t>& starts,
                                 bool shadowPass, int& counter) {
  for (std::size_t b = 0; b < batches.size(); ++b) {
    const DrawBatch& batch = batches[b];
    const Mesh* m = findMesh(batch.mesh);
    // starts is indexed by b, so a skipped batch does not shift the ones after it.
    if (!m || batch.items.empty()) continue;
    glBindVertexArray(m->vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this has to come
    // before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Each batch moves the attribute pointers to its own first instance, and the draw call then
    // counts from zero.
    const std::size_t base = starts[b] * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    // A matrix attribute takes four consecutive locations, one column of four floats in each.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(gl::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, offset(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(Instance, color)));
    glVertexAttribPointer(gl::kParams, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(Instance, params)));
    glVertexAttribPointer(gl::kEmission, 3, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(Instance, emission)));
    // Depth-only drawing needs no texture, and with culling off there the winding does not matter
    // either.
    if (!shadowPass) {
      GLuint tex = glTexture(batch.texture);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex ? tex : _whiteTexture);
      glUniform1i(_lit->at("uHasTexture"), tex ? 1 : 0);
      // A mirroring transform reverses the winding; without the switch, culling would remove the
      // visible side.
      glFrontFace(batch.mirrored ? GL_CW : GL_CCW);
      _building.triangles += int(m->indexCount / 3) * int(batch.items.size());
    }
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.items.size()));
    ++counter;
  }
  // Restores the default in case the last batch was mirrored.
  glFrontFace(GL_CCW);
}

void GlRenderDevice::renderShadowMap(const DrawBatches& batches, const std::vector<std::size_t>& starts,
                                     const ShadowFit& fit) {
  glBindFramebuffer(GL_FRAMEBUFFER, _targets->shadowFbo());
  glViewport(0, 0, _targets->shadowSize(), _targets->shadowSize());
  // glClear leaves depth alone while depth writes are masked, so the mask has to be on first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // thin and open shapes cast too
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep slopes, so that surfaces do
  // not shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(_shadow.id);
  glUniformMatrix4fv(_shadow.at("uLightViewProj"), 1, GL_FALSE, fit.viewProj.data());
  drawBatches(batches.shadow, starts, true, _building.shadowDrawCalls);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderDevice::submit(const FrameDesc& frame) {
  if (!_ok || _width == 0 || _height == 0) return;
  ++_submits;
  // The first submit decides on post-processing for the whole frame, as it also does for the clear
  // colour.
  if (_submits == 1) _postThisFrame = frame.camera.postProcessing;
  const float aspect = float(_width) / float(_height);
  const RMat4 viewProj = projectionMatrix(frame.camera, aspect) * frame.camera.view;
  const RVec3 eye = cameraPosition(frame.camera.view);
  // The predicate tells the batching which meshes exist. The outside test below dereferences
  // findMesh without a check, so batches must hold only items with a known mesh.
  DrawBatches batches = buildDrawBatches(frame.items, eye, [this](MeshHandle m) { return findMesh(m) != nullptr; });
  _building.itemsSkipped += batches.skipped;
  // Counted before the culling below, so items out of view are included.
  _building.itemsDrawn += int(frame.items.size()) - batches.skipped;

  // Shadow map of the sun, fitted to what the camera sees.
  const QualityLevel& q = currentQuality();
  ShadowFit fit;
  mesh::Bounds receivers{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};  // every shadow receiver
  // If any condition fails, fit stays invalid: the shadow pass is skipped and the scene shader is
  // told to use no shadows.
  if (frame.light.castsShadows && q.shadowMapSize > 0 && _targets->shadowFbo() && !batches.shadow.empty()) {
    std::vector<mesh::Bounds> bounds;
    bounds.reserve(frame.items.size());
    // World boxes are kept per item slot: most items do not move, and comparing a transform is
    // cheaper than turning eight corners.
    _worldBounds.resize(frame.items.size());
    // bounds leaves out items without a mesh, so its indices differ from the item numbers;
    // _worldBounds keeps one slot per item, which lets the shadow culling look boxes up by item.
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
      const DrawItem& it = frame.items[i];
      const Mesh* m = findMesh(it.mesh);
      if (!m) continue;
      WorldBounds& w = _worldBounds[i];  // mesh ids are never reused: id and transform fix the box
      // Catches items that moved and items that changed slot. The comparison is bitwise, so 0
      // against -0 merely costs a recompute.
      if (w.mesh != it.mesh.id || std::memcmp(w.model.m.data(), it.model.m.data(), sizeof w.model.m) != 0) {
        w.mesh = it.mesh.id;
        w.model = it.model;
        w.box = transformBounds(m->bounds, it.model);
      }
      bounds.push_back(w.box);
      if (it.receivesShadow) {
        // The box starts inverted, so the first receiver sets both corners and later ones only
        // widen it.
        receivers.min = {std::min(receivers.min.x, w.box.min.x), std::min(receivers.min.y, w.box.min.y),
                         std::min(receivers.min.z, w.box.min.z)};
        receivers.max = {std::max(receivers.max.x, w.box.max.x), std::max(receivers.max.y, w.box.max.y),
                         std::max(receivers.max.z, w.box.max.z)};
      }
    }
    fit = fitShadow(frame.light, frame.camera, aspect, bounds, _targets->shadowSize());
  }
  // What lies wholly outside the camera's view, or for the shadow pass outside the sun's box, is
  // left out: the GPU would clip all of it anyway, and on a software renderer vertex work is much
  // of the frame.
  auto outside = [&](const RMat4& toClip, std::uint32_t i) {
    const DrawItem& it = frame.items[i];
    // Folding the model matrix in lets the mesh's local box be tested directly.
    return outsideClipVolume(toClip * it.model, findMesh(it.mesh)->bounds);
  };
  // Culling has to precede appendInstances, as starts and instance counts are taken from the lists
  // as they stand then.
  keepItems(batches.opaque, [&](std::uint32_t i) { return !outside(viewProj, i); });
  keepItems(batches.blended, [&](std::uint32_t i) { return !outside(viewProj, i); });
  if (fit.valid) {
    // Casters in the sun's box whose shadow cannot fall on anything in view are left out too.
    RVec3 away = normalize(frame.light.direction);
    // A zero direction counts as light from straight above, matching the toLight fallback further
    // down.
    if (length(away) == 0) away = {0, -1, 0};
    // A shadow is treated as the caster's box swept along the light through the whole depth range.
    const RVec3 sweep = away * fit.depthRange;
    const float pad = fit.texelWorld * 8.0f + 0.05f;  // the filter's reach and the normal offset
    keepItems(batches.shadow, [&](std::uint32_t i) {
      return !outside(fit.viewProj, i) && shadowMayReachView(viewProj, _worldBounds[i].box, sweep, receivers, pad);
    });
  }
  _instances.clear();
  std::vector<std::size_t> opaqueStarts, blendedStarts, shadowStarts;
  // All three groups go into one array and one upload; their starts keep them apart.
  appendInstances(frame, batches.opaque, opaqueStarts);
  appendInstances(frame, batches.blended, blendedStarts);
  if (fit.valid) appendInstances(frame, batches.shadow, shadowStarts);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  const std::size_t bytes = _instances.size() * sizeof(Instance);
  if (bytes > _instanceCapacity) {
    // Growth at least doubles, so a slowly growing scene seldom reallocates: a capacity of 1000
    // bytes becomes 2000 for a need of 1200, and 2500 for a need of 2500.
    _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _instances.data());
  // Has to follow the upload it draws from and precede the scene pass that samples it. It also
  // changes framebuffer, viewport and culling, which are set anew below.
  if (fit.valid) renderShadowMap(batches, shadowStarts, fit);

  // Lit scene into the HDR buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, _targets->sceneDrawFbo());
  glViewport(0, 0, _targets->sceneWidth(), _targets->sceneHeight());
  glDepthMask(GL_TRUE);
  // Later submits keep the colour and clear only depth, so they draw over the earlier picture
  // without being hidden by it.
  if (_submits == 1) {
    RVec3 c = linearRgb(frame.camera.clearColor);
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const LightDesc& l = frame.light;
  // The light's direction is the way it travels; shading wants the way back to it.
  RVec3 toLight = normalize(l.direction * -1.0f);
  if (length(toLight) == 0) toLight = {0, 1, 0};
  RVec3 sun = linearRgb(l.color, l.intensity), sky = linearRgb(l.ambientSky, l.ambientIntensity),
        ground = linearRgb(l.ambientGround, l.ambientIntensity);
  // drawBatches writes its texture flag through _lit, so this must be set before the first scene
  // batch.
  _lit = q.shadowTaps == 4 ? &_scene4 : &_scene;
  glUseProgram(_lit->id);
  glUniformMatrix4fv(_lit->at("uViewProj"), 1, GL_FALSE, viewProj.data());
  glUniformMatrix4fv(_lit->at("uLightViewProj"), 1, GL_FALSE, fit.viewProj.data());
  // The offset scales with the size of a shadow texel in the world, as coarser maps need a larger
  // one.
  glUniform1f(_lit->at("uShadowNormalOffset"), fit.texelWorld * 1.5f);
  glUniform3f(_lit->at("uCameraPos"), eye.x, eye.y, eye.z);
  glUniform3f(_lit->at("uToLight"), toLight.x, toLight.y, toLight.z);
  glUniform3f(_lit->at("uLightColor"), sun.x, sun.y, sun.z);
  glUniform3f(_lit->at("uAmbientSky"), sky.x, sky.y, sky.z);
  glUniform3f(_lit->at("uAmbientGround"), ground.x, ground.y, ground.z);
  glUniform1i(_lit->at("uAlbedo"), 0);
  glUniform1i(_lit->at("uShadowMap"), 1);
  glUniform1i(_lit->at("uShadows"), fit.valid ? 1 : 0);
  glUniform1f(_lit->at("uShadowStrength"), std::clamp(l.shadowStrength, 0.0f, 1.0f));
  const float texel = _targets->shadowSize() > 0 ? 1.0f / float(_targets->shadowSize()) : 0.0f;
  glUniform2f(_lit->at("uShadowTexel"), texel, texel);
  // A constant bias in world units of about one texel: a fixed share of the depth range would
  // swallow the shadows of small toys in a large room.
  glUniform1f(_lit->at("uShadowDepthBias"), fit.valid ? fit.texelWorld / fit.depthRange : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fit.valid ? _targets->shadowTexture() : 0);
  drawBatches(batches.opaque, opaqueStarts, false, _building.sceneDrawCalls);

  // Blended items come after the opaque ones. They are tested against opaque depth but write none,
  // so one transparent surface does not cut away another behind it.
  if (!batches.blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(batches.blended, blendedStarts, false, _building.sceneDrawCalls);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  renderParticles(frame, viewProj);
  // Releases the shadow texture, so that it is not still bound for reading when a later submit
  // renders into it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);

  // The list waits until present, so the UI is drawn after composition at full window resolution.
  if (!frame.ui.items.empty()) _pendingUi.push_back(frame.ui);
}

void GlRenderDevice::renderParticles(const FrameDesc& frame, const RMat4& viewProj) {
  // Particles of all batches are packed into one array in batch order, kParticleFloats values
  // each, uploaded once and then drawn a batch at a time.
  std::vector<float> data;
  for (const ParticleBatch& b : frame.particles)
    for (const Particle& p : b.particles) {
      RVec3 c = linearRgb(p.color);
      data.insert(data.end(), {p.position.x, p.position.y, p.position.z, p.size, c.x, c.y, c.z,
                               std::clamp(p.color.a, 0.0f, 1.0f), p.rotationDegrees});
    }
  if (data.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
  const std::size_t bytes = data.size() * sizeof(float);
  if (bytes > _particleCapacity) {
    _particleCapacity = std::max(bytes, _particleCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_particleCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());

  const RMat4& v = frame.camera.view;
  glUseProgram(_particle.id);
  glUniformMatrix4fv(_particle.at("uViewProj"), 1, GL_FALSE, viewProj.data());
  // The view matrix turns world into camera space, so its first two rows are the camera's right
  // and up axes in the world; with them the quads can face the viewer.
  glUniform3f(_particle.at("uCamRight"), v.at(0, 0), v.at(0, 1), v.at(0, 2));
  glUniform3f(_particle.at("uCamUp"), v.at(1, 0), v.at(1, 1), v.at(1, 2));
  glUniform1i(_particle.at("uTexture"), 0);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(_particleVao);
  std::size_t first = 0;
  const GLsizei stride = GLsizei(kParticleFloats * sizeof(float));
  for (const ParticleBatch& b : frame.particles) {
    if (b.particles.empty()) continue;
    // Byte offset of the batch's first particle: with 5 particles before it, 5 * 9 * 4 = 180.
    const std::size_t base = first * kParticleFloats * sizeof(float);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, offset(base));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, offset(base + 4 * sizeof(float)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, offset(base + 8 * sizeof(float)));
    // Additive particles brighten what is behind them and leave the target's alpha untouched; the
    // others cover it.
    if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLuint tex = glTexture(b.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : _whiteTexture);
    glUniform1i(_particle.at("uHasTexture"), tex ? 1 : 0);
    glUniform1i(_particle.at("uShape"), int(b.shape));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.particles.size()));
    ++_building.sceneDrawCalls;
    // Empty batches skip this, which is right because they added nothing to the array.
    first += b.particles.size();
  }
  // Depth writes must be back on before the next depth clear. Culling stays off here; submit turns
  // it on again.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Writes the finished 3D picture to target, where 0 is the window, and leaves that framebuffer
// bound for the UI drawn next.
void GlRenderDevice::composeFinal(GLuint target) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(_emptyVao);
  int& calls = _building.drawCalls;
  // Nothing was submitted, so the scene target may hold an older frame; black is shown instead.
  if (_submits == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  glActiveTexture(GL_TEXTURE0);
  const bool sameSize = _targets->sceneWidth() == _width && _targets->sceneHeight() == _height;
  // Shortcut that averages the samples while writing to the target, saving the separate resolve.
  // It needs a scene of exactly the window's size, since no scaling takes place, and no
  // post-processing.
  if (!_postThisFrame && _targets->sceneMsTexture() && sameSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
    glUseProgram(_resolveMs.id);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _targets->sceneMsTexture());
    glUniform1i(_resolveMs.at("uScene"), 0);
    glUniform1i(_resolveMs.at("uSamples"), _targets->samples());
    // One triangle large enough to cover the screen, with its corners produced in the vertex
    // shader.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    calls += 1;
    return;
  }
  // The paths below sample sceneTexture, which is up to date only after this.
  _targets->resolveScene();
  if (_postThisFrame) {
    // Bloom: bright parts at a quarter size, blurred across then down.
    glBindFramebuffer(GL_FRAMEBUFFER, _targets->bloomFbo(0));
    glViewport(0, 0, _targets->bloomWidth(), _targets->bloomHeight());
    glUseProgram(_bright.id);
    glBindTexture(GL_TEXTURE_2D, _targets->sceneTexture());
    glUniform1i(_bright.at("uSrc"), 0);
    glUniform2f(_bright.at("uTexel"), 1.0f / float(_targets->sceneWidth()), 1.0f / float(_targets->sceneHeight()));
    glUniform1f(_bright.at("uThreshold"), _post.bloomThreshold);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(_blur.id);
    glUniform1i(_blur.at("uSrc"), 0);
    // Pass 0 reads texture 0 and writes 1, stepping across; pass 1 reads 1 and writes 0, stepping
    // down. The result ends up in texture 0, where the last pass expects it.
    for (int pass = 0; pass < 2; ++pass) {
      glBindFramebuffer(GL_FRAMEBUFFER, _targets->bloomFbo(1 - pass));
      glBindTexture(GL_TEXTURE_2D, _targets->bloomTexture(pass));
      if (pass == 0) glUniform2f(_blur.at("uStep"), 1.0f / float(_targets->bloomWidth()), 0);
      else glUniform2f(_blur.at("uStep"), 0, 1.0f / float(_targets->bloomHeight()));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
    glUseProgram(_postFx.id);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _targets->bloomTexture(0));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _targets->sceneTexture());
    glUniform1i(_postFx.at("uScene"), 0);
    glUniform1i(_postFx.at("uBloom"), 1);
    glUniform1f(_postFx.at("uBloomIntensity"), _post.bloomIntensity);
    glUniform1f(_postFx.at("uExposure"), _post.exposure);
    glUniform1f(_postFx.at("uVignette"), std::clamp(_post.vignette, 0.0f, 1.0f));
    glUniform1f(_postFx.at("uAspect"), float(_width) / float(_height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // Bright pass, two blurs and the final pass.
    calls += 4;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
    glUseProgram(_resolve.id);
    glBindTexture(GL_TEXTURE_2D, _targets->sceneTexture());
    glUniform1i(_resolve.at("uScene"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    calls += 1;
  }
}

void GlRenderDevice::present() {
  if (!_ok || _width == 0 || _height == 0) {
    // Statistics are published for a skipped frame too, so old numbers do not linger.
    _stats = _building;
    return;
  }
  // Straight into the window: no copy of a full-size picture, and one pass less for the driver to
  // schedule. readPixels composes the frame again when asked.
  composeFinal(0);
  _building.uiDrawCalls += drawUi(_pendingUi);
  // Keeps this frame's lists for readPixels; the clear then drops those of the frame before.
  _presentedUi.swap(_pendingUi);
  _pendingUi.clear();
  _recomposable = true;

  // drawCalls already holds the composition passes, so this completes the total.
  _building.drawCalls += _building.shadowDrawCalls + _building.sceneDrawCalls + _building.uiDrawCalls;
  _stats = _building;
  // Reported once per device, as a lasting error would otherwise fill the log every frame.
  if (GLenum err = glGetError(); err != GL_NO_ERROR && !_warnedGlError) {
    _warnedGlError = true;
    log::error("render: OpenGL error " + std::to_string(err) + " during the frame");
  }
}

// Draws into whichever framebuffer is bound. Texture handles are resolved only now, so a texture
// destroyed since submit comes out as 0.
int GlRenderDevice::drawUi(const std::vector<UiDrawList>& lists) {
  glViewport(0, 0, _width, _height);
  int calls = 0;
  for (const UiDrawList& ui : lists)
    calls += _ui->draw(ui, _width, _height, [this](TextureHandle t) { return glTexture(t); });
  return calls;
}

RImage GlRenderDevice::readPixels() {
  RImage img;
  // The caller gets an empty image when the device is unusable or no final target exists.
  if (!_ok || !_targets->finalFbo()) return img;
  if (_recomposable) {
    // The same passes over the same targets as the window got: the same pixels.
    const int calls = _building.drawCalls;
    // This time the picture goes to an offscreen target that can be read back.
    composeFinal(_targets->finalFbo());
    glBindFramebuffer(GL_FRAMEBUFFER, _targets->finalFbo());
    drawUi(_presentedUi);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Composing again raised the counter; putting it back keeps the readback out of the
    // statistics.
    _building.drawCalls = calls;
    // The final target now holds the picture, so another call for the same frame just reads it
    // again.
    _recomposable = false;
  }
  img.width = _targets->finalWidth();
  img.height = _targets->finalHeight();
  img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _targets->finalFbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom to top.
  const std::size_t row = std::size_t(img.width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps row y with its counterpart from the other end; at height 5 that is 0 with 4 and 1 with
  // 3, and the middle row stays.
  for (int y = 0; y < img.height / 2; ++y) {
    std::uint8_t* a = img.rgba.data() + std::size_t(y) * row;
    std::uint8_t* b = img.rgba.data() + std::size_t(img.height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return img;
}

}  // namespace cr
