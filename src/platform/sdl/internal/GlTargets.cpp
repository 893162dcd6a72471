/*
 * Builds, resizes and releases three independent groups of GL framebuffers: the scene with its two
 * bloom targets, the final picture and the shadow map. ensure() compares the wanted sizes with
 * those the fields hold and rebuilds only the groups that differ. Each make function first frees
 * its own group, then records the new size and checks the result while its framebuffer is still
 * bound. With multisampling, resolveScene() has to run after the scene is drawn and before
 * sceneTexture() is read. Everything here, the destructor included, needs the GL context to be
 * current.
 */
#include "platform/sdl/internal/GlTargets.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace cr {
namespace {

GLuint colorTexture(int w, int h, GLenum internal, GLenum type) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, GL_RGBA, type, nullptr);
  // Only level 0 exists, so the minifying filter must be one without mipmaps; GL's default would
  // leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Tests whichever framebuffer is bound at the moment, so it has to follow the attachments
// directly, before another one is bound.
bool complete(const char* what) {
  GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (s == GL_FRAMEBUFFER_COMPLETE) return true;
  log::error(std::string("render: ") + what + " framebuffer incomplete (status " + std::to_string(s) + ")");
  return false;
}

// The free helpers set the name back to 0, so freeing twice does nothing and accessors that test
// for 0 see the target as absent.
void freeFbo(GLuint& fbo) {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  fbo = 0;
}
void freeTex(GLuint& t) {
  if (t) glDeleteTextures(1, &t);
  t = 0;
}
void freeRb(GLuint& r) {
  if (r) glDeleteRenderbuffers(1, &r);
  r = 0;
}

}  // namespace

GlTargets::~GlTargets() {
  freeScene();
  freeFinal();
  freeShadow();
}

bool GlTargets::ensure(int sceneW, int sceneH, int msaa, int finalW, int finalH, int shadowSize) {
  // A minimised window or a tiny scale can give 0; at least one pixel keeps the attachments valid.
  sceneW = std::max(1, sceneW);
  sceneH = std::max(1, sceneH);
  finalW = std::max(1, finalW);
  finalH = std::max(1, finalH);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request of 0 or 1 means no multisampling; 8 on a driver whose limit is 4 becomes 4.
  int samples = msaa > 1 ? std::min(msaa, int(maxSamples)) : 0;
  bool ok = true;
  // Compared with the requested count, not _samples: if 2 were asked and the driver gave 4,
  // comparing with _samples would rebuild the scene on every call. The same holds after the
  // fallback to 0 below.
  if (sceneW != _sceneW || sceneH != _sceneH || samples != _requestedSamples) {
    _requestedSamples = samples;
    // The make call stands left of && so that it runs, and logs its own failure, whatever ok
    // already is.
    ok = makeScene(sceneW, sceneH, samples) && ok;
    if (!ok && samples > 0) {
      if (!_warnedMsaa) log::warning("render: multisampling unavailable; drawing without it");
      _warnedMsaa = true;
      ok = makeScene(sceneW, sceneH, 0);
    }
  }
  if (finalW != _finalW || finalH != _finalH) ok = makeFinal(finalW, finalH) && ok;
  if (shadowSize != _shadowSize) ok = makeShadow(shadowSize) && ok;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void GlTargets::freeScene() {
  freeFbo(_msFbo);
  freeTex(_msColor);
  freeRb(_msDepth);
  freeFbo(_sceneFbo);
  freeTex(_sceneColor);
  freeRb(_sceneDepth);
  for (int i = 0; i < 2; ++i) {
    freeFbo(_bloomFbo[i]);
    freeTex(_bloomColor[i]);
  }
  _sceneW = _sceneH = 0;
  _samples = -1;
}

// With samples above 0 the scene is drawn into the multisampled pair and _sceneFbo only receives
// the resolve; with 0 it is drawn into _sceneFbo directly.
bool GlTargets::makeScene(int w, int h, int samples) {
  freeScene();
  _sceneW = w;
  _sceneH = h;
  _samples = samples;
  bool ok = true;
  if (samples > 0) {
    // A texture, not a renderbuffer: the final pass can average its samples itself.
    glGenTextures(1, &_msColor);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _msColor);
    // The last argument fixes the sample locations, which GL demands when a multisampled texture
    // shares a framebuffer with a renderbuffer, as the depth does here.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA16F, w, h, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &_msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, _msColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
    ok = complete("multisampled scene");
    // The driver may give more samples than asked (some have 4 and no 2).
    GLint given = 0;
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _msColor);
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &given);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    if (given > 0) _samples = int(given);
  }
  _sceneColor = colorTexture(w, h, GL_RGBA16F, GL_HALF_FLOAT);
  glGenFramebuffers(1, &_sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColor, 0);
  // Depth is needed only when the scene is drawn straight into this framebuffer; a resolve writes
  // colour alone.
  if (samples == 0) {
    glGenRenderbuffers(1, &_sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
  }
  ok = complete("scene") && ok;

  // A quarter of each side, rounded down but at least 1: 1920x1080 gives 480x270.
  _bloomW = std::max(1, w / 4);
  _bloomH = std::max(1, h / 4);
  for (int i = 0; i < 2; ++i) {
    _bloomColor[i] = colorTexture(_bloomW, _bloomH, GL_RGBA16F, GL_HALF_FLOAT);
    glGenFramebuffers(1, &_bloomFbo[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, _bloomFbo[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _bloomColor[i], 0);
    ok = complete("bloom") && ok;
  }
  return ok;
}

void GlTargets::resolveScene() {
  if (!_msFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sceneFbo);
  // Both rectangles are equal because GL refuses to scale while resolving a multisampled source.
  glBlitFramebuffer(0, 0, _sceneW, _sceneH, 0, 0, _sceneW, _sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTargets::freeFinal() {
  freeFbo(_finalFbo);
  freeTex(_finalColor);
  _finalW = _finalH = 0;
}

bool GlTargets::makeFinal(int w, int h) {
  freeFinal();
  _finalW = w;
  _finalH = h;
  _finalColor = colorTexture(w, h, GL_RGBA8, GL_UNSIGNED_BYTE);
  glGenFramebuffers(1, &_finalFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _finalFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _finalColor, 0);
  return complete("final");
}

void GlTargets::freeShadow() {
  freeFbo(_shadowFbo);
  freeTex(_shadowDepth);
  _shadowSize = 0;
}

bool GlTargets::makeShadow(int size) {
  freeShadow();
  // Size 0 means no shadow map and counts as success, leaving the names and _shadowSize at 0.
  if (size <= 0) return true;
  _shadowSize = size;
  glGenTextures(1, &_shadowDepth);
  glBindTexture(GL_TEXTURE_2D, _shadowDepth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Hardware comparison with bilinear filtering: each tap is already a 2x2 PCF.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes where the reference depth is at most the stored one, so the border depth of 1
  // passes for references up to 1.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};  // outside the map: lit
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glGenFramebuffers(1, &_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowDepth, 0);
  // There is no colour attachment; older GL versions report the framebuffer incomplete if a draw
  // or read buffer still names one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return complete("shadow");
}

}  // namespace cr
