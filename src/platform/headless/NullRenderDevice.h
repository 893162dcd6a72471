#pragma once
// A render device without a GPU: it keeps resources as ids, checks them as the GL device does,
// counts frames and submissions, keeps the last frame for tests to inspect and reports the draw
// calls the GL device would issue for the scene and shadow passes (UI is not counted).
// It shows nothing, so the render system builds a frame for it only when one of the readers
// below asks (see RenderDevice::showsFrames): a headless run that nobody inspects builds none.
#include <map>

#include "platform/gfx/RenderDevice.h"

namespace cr {

class NullRenderDevice final : public RenderDevice {
 public:
  MeshHandle createMesh(const MeshData& mesh) override;
  void destroyMesh(MeshHandle mesh) override;
  TextureHandle createTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                              TextureOptions options = {}) override;
  void destroyTexture(TextureHandle texture) override;
  bool loadFont(const std::string& path) override;
  RVec2 measureText(const std::string& text, float fontSizePx) override;

  void beginFrame(int width, int height) override;
  void submit(const FrameDesc& frame) override;
  void present() override;
  // A picture of the frame's size in the first camera's clear colour.
  RImage readPixels() override;
  RenderStats stats() const override {
    requestFrame();
    return _stats;
  }
  bool showsFrames() const override { return false; }

  bool hasMesh(MeshHandle mesh) const { return _meshes.count(mesh.id) != 0; }
  bool hasTexture(TextureHandle texture) const { return _textures.count(texture.id) != 0; }
  int meshCount() const { return int(_meshes.size()); }
  int textureCount() const { return int(_textures.size()); }
  // Frames presented and submissions over the whole run; headless, only frames someone asked for.
  int framesPresented() const {
    requestFrame();
    return _framesPresented;
  }
  int submissions() const {
    requestFrame();
    return _submissions;
  }
  const FrameDesc& lastFrame() const {
    requestFrame();
    return _lastFrame;
  }

 private:
  std::map<std::uint32_t, int> _meshes;  // id -> triangles
  std::map<std::uint32_t, int> _textures;
  std::uint32_t _nextId = 1;
  bool _fontLoaded = false;
  int _width = 0, _height = 0;
  bool _inFrame = false;
  bool _firstSubmit = true;
  RColor _clear;
  RenderStats _stats, _building;
  int _framesPresented = 0;
  int _submissions = 0;
  FrameDesc _lastFrame;
};

}  // namespace cr
