/*
 * Replaces drawing with bookkeeping: resources become ids mapped to triangle or texel counts, and
 * frames become statistics. beginFrame clears the counters being built, each submit adds to them,
 * and present publishes them for stats(). Meshes and textures take their ids from one shared
 * counter.
 */
#include "platform/headless/NullRenderDevice.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/gfx/internal/DrawBatching.h"
#include "platform/gfx/internal/TextLayout.h"

namespace cr {

MeshHandle NullRenderDevice::createMesh(const MeshData& mesh) {
  std::string why = validateMesh(mesh);
  if (!why.empty()) {
    log::error("render: mesh rejected: " + why);
    return {};
  }
  std::uint32_t id = _nextId++;
  _meshes[id] = int(mesh.indices.size() / 3);
  return {id};
}

void NullRenderDevice::destroyMesh(MeshHandle mesh) { _meshes.erase(mesh.id); }

TextureHandle NullRenderDevice::createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                                              TextureOptions) {
  // The sign checks come first because a negative size would turn huge as std::size_t. Widening
  // before multiplying avoids int overflow; a 2x2 texture needs 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    log::error("render: texture rejected: " + std::to_string(width) + "x" + std::to_string(height) + " with " +
               std::to_string(rgba.size()) + " bytes");
    return {};
  }
  std::uint32_t id = _nextId++;
  _textures[id] = width * height;
  return {id};
}

void NullRenderDevice::destroyTexture(TextureHandle texture) { _textures.erase(texture.id); }

bool NullRenderDevice::loadFont(const std::string& path) {
  // The file is only opened, not parsed. A later failed load clears the flag again, and
  // measureText then returns a default size.
  _fontLoaded = std::ifstream(path, std::ios::binary).good();
  if (!_fontLoaded) log::warning("render: cannot open font " + path + "; texts will not be drawn");
  return _fontLoaded;
}

RVec2 NullRenderDevice::measureText(const std::string& text, float fontSizePx) {
  if (!_fontLoaded) return {};
  ApproximateGlyphMetrics metrics;
  // The cr:: prefix is needed: inside the class the plain name finds this method, which hides the
  // free function.
  return cr::measureText(text, fontSizePx, metrics);
}

void NullRenderDevice::beginFrame(int width, int height) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _inFrame = true;
  _firstSubmit = true;
  _building = {};
}

void NullRenderDevice::submit(const FrameDesc& frame) {
  // A submit outside a frame opens one at the last known size.
  if (!_inFrame) beginFrame(_width, _height);
  ++_submissions;
  // Only the first submission of a frame sets the colour that readPixels returns.
  if (_firstSubmit) _clear = frame.camera.clearColor;
  _firstSubmit = false;
  DrawBatches b =
      buildDrawBatches(frame.items, cameraPosition(frame.camera.view), [this](MeshHandle m) { return hasMesh(m); });
  const bool shadows = frame.light.castsShadows && currentQuality().shadowMapSize > 0;
  _building.shadowDrawCalls += shadows ? int(b.shadow.size()) : 0;
  int particleCalls = 0;
  for (const ParticleBatch& p : frame.particles)
    if (!p.particles.empty()) ++particleCalls;
  _building.sceneDrawCalls += int(b.opaque.size() + b.blended.size()) + particleCalls;
  _building.itemsSkipped += b.skipped;
  _building.itemsDrawn += int(frame.items.size()) - b.skipped;
  // Triangles are counted once per item, whether or not it is also in the shadow pass; items with
  // an unknown mesh add none.
  for (const DrawItem& it : frame.items) {
    auto m = _meshes.find(it.mesh.id);
    if (m != _meshes.end()) _building.triangles += m->second;
  }
  // Recomputed from the running totals, so it stays right after several submissions in one frame.
  _building.drawCalls = _building.shadowDrawCalls + _building.sceneDrawCalls + _building.uiDrawCalls;
  _lastFrame = frame;
}

void NullRenderDevice::present() {
  _stats = _building;
  _inFrame = false;
  ++_framesPresented;
}

RImage NullRenderDevice::readPixels() {
  // Must come first, since a frame built on request can change the size and colour used below.
  requestFrame();
  RImage img;
  img.width = _width;
  img.height = _height;
  img.rgba.resize(std::size_t(_width) * std::size_t(_height) * 4);
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
  auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = byte(_clear.r);
    img.rgba[i + 1] = byte(_clear.g);
    img.rgba[i + 2] = byte(_clear.b);
    img.rgba[i + 3] = 255;
  }
  return img;
}

}  // namespace cr
