#pragma once
// OpenGL 3.3 core render device. Needs the current GL context of an open SdlWindow for its whole
// life. Per frame: shadow map of the sun (PCF), lit meshes (Lambert diffuse and GGX highlight from
// smoothness and metalness, sky/ground ambient), blended items and particles into an HDR buffer at
// the quality level's scale and multisampling; then either a plain resolve (averaging the samples
// in the same pass when the scene is at full size) or, when the camera
// asks for post-processing, bloom, filmic tone mapping and a vignette; then the UI at full size.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/MeshPrimitives.h"
#include "platform/gfx/RenderDevice.h"

namespace cr {

class GlTargets;
class GlUiRenderer;
struct DrawBatch;
struct DrawBatches;
struct ShadowFit;

struct PostSettings {
  float exposure = 0.9f;
  float bloomThreshold = 1.0f;  // linear brightness where bloom starts
  float bloomIntensity = 0.45f;
  float vignette = 0.28f;  // darkening at the corners, 0..1
};

class GlRenderDevice final : public RenderDevice {
 public:
  GlRenderDevice();
  ~GlRenderDevice() override;

  // False when a shader did not build (logged); such a device draws nothing.
  bool ok() const { return _ok; }
  void setPostSettings(const PostSettings& s) { _post = s; }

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
  // Waits until the GPU has drawn everything submitted so far (frame timing in benchmarks).
  void finish() { glFinish(); }
  // The last presented frame, composed again into the final texture on the first call after
  // present(); called after the next beginFrame, the frame read last.
  RImage readPixels() override;
  RenderStats stats() const override { return _stats; }

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    mesh::Bounds bounds;
  };
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
  };
  struct Instance {
    float model[16];
    float color[4];
    float params[4];
    float emission[4];
  };
  struct Program {
    GLuint id = 0;
    std::map<std::string, GLint> uniforms;
    GLint at(const char* name);
  };

  const Mesh* findMesh(MeshHandle h) const;
  GLuint glTexture(TextureHandle h) const;
  void appendInstances(const FrameDesc& frame, const std::vector<DrawBatch>& batches, std::vector<std::size_t>& starts);
  void drawBatches(const std::vector<DrawBatch>& batches, const std::vector<std::size_t>& starts, bool shadowPass,
                   int& counter);
  void renderShadowMap(const DrawBatches& batches, const std::vector<std::size_t>& starts, const ShadowFit& fit);
  void renderParticles(const FrameDesc& frame, const RMat4& viewProj);
  // The final picture (scene to sRGB, then the UI) into `target`: the window, or the final texture
  // that readPixels reads.
  void composeFinal(GLuint target);
  int drawUi(const std::vector<UiDrawList>& lists);
  void ensureTargets();

  bool _ok = false;
  PostSettings _post;
  std::unique_ptr<GlTargets> _targets;
  std::unique_ptr<GlUiRenderer> _ui;
  Program _scene, _scene4, _shadow, _particle, _resolve, _resolveMs, _postFx, _bright, _blur;
  Program* _lit = &_scene;  // _scene or _scene4: the shadow filter of the quality level
  GLuint _emptyVao = 0;
  GLuint _instanceVbo = 0;
  std::size_t _instanceCapacity = 0;
  GLuint _particleVao = 0, _particleVbo = 0;
  std::size_t _particleCapacity = 0;
  GLuint _whiteTexture = 0;

  std::map<std::uint32_t, Mesh> _meshes;
  std::map<std::uint32_t, Texture> _textures;
  std::uint32_t _nextId = 1;

  int _width = 0, _height = 0;
  int _submits = 0;
  bool _postThisFrame = false;
  std::vector<UiDrawList> _pendingUi;
  // The last frame went straight to the window; its scene targets and UI are kept until the next
  // beginFrame, so readPixels can compose the same picture again into the final texture.
  bool _recomposable = false;
  std::vector<UiDrawList> _presentedUi;
  std::vector<Instance> _instances;
  struct WorldBounds {
    std::uint32_t mesh = 0;  // 0: none yet
    RMat4 model;
    mesh::Bounds box;
  };
  std::vector<WorldBounds> _worldBounds;  // by item index, last frame's
  RenderStats _stats, _building;
  bool _warnedGlError = false;
};

}  // namespace cr
