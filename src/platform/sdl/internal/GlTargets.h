#pragma once
// The framebuffers of the GL device. The scene is drawn in linear HDR (RGBA16F) at the quality
// level's resolution scale, multisampled when asked, then resolved into a texture (or averaged by
// the final pass itself, see sceneMsTexture); bloom works at a quarter of that; the final picture
// (RGBA8, sRGB-encoded, full size) takes the UI and is what the window shows and screenshots read.
#include <epoxy/gl.h>

namespace cr {

class GlTargets {
 public:
  GlTargets() = default;
  ~GlTargets();
  GlTargets(const GlTargets&) = delete;
  GlTargets& operator=(const GlTargets&) = delete;

  // Recreates whatever changed size or sample count; false when a framebuffer is incomplete.
  bool ensure(int sceneW, int sceneH, int msaa, int finalW, int finalH, int shadowSize);

  GLuint sceneDrawFbo() const { return _msFbo ? _msFbo : _sceneFbo; }
  void resolveScene();  // multisampled colour into sceneTexture(); nothing without MSAA
  GLuint sceneTexture() const { return _sceneColor; }
  // The multisampled colour (GL_TEXTURE_2D_MULTISAMPLE) before any resolve; 0 without MSAA.
  GLuint sceneMsTexture() const { return _msColor; }
  int sceneWidth() const { return _sceneW; }
  int sceneHeight() const { return _sceneH; }
  int samples() const { return _samples; }  // as the driver gave them; 0 without MSAA

  GLuint bloomFbo(int i) const { return _bloomFbo[i]; }
  GLuint bloomTexture(int i) const { return _bloomColor[i]; }
  int bloomWidth() const { return _bloomW; }
  int bloomHeight() const { return _bloomH; }

  GLuint finalFbo() const { return _finalFbo; }
  int finalWidth() const { return _finalW; }
  int finalHeight() const { return _finalH; }

  GLuint shadowFbo() const { return _shadowFbo; }
  GLuint shadowTexture() const { return _shadowDepth; }
  int shadowSize() const { return _shadowSize; }

 private:
  bool makeScene(int w, int h, int msaa);
  bool makeFinal(int w, int h);
  bool makeShadow(int size);
  void freeScene();
  void freeFinal();
  void freeShadow();

  int _sceneW = 0, _sceneH = 0, _samples = -1, _finalW = 0, _finalH = 0, _shadowSize = 0;
  int _requestedSamples = -1;  // what was asked, which a driver without MSAA may not give
  GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
  GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
  GLuint _bloomFbo[2] = {0, 0}, _bloomColor[2] = {0, 0};
  int _bloomW = 0, _bloomH = 0;
  GLuint _finalFbo = 0, _finalColor = 0;
  GLuint _shadowFbo = 0, _shadowDepth = 0;
  bool _warnedMsaa = false;
};

}  // namespace cr
