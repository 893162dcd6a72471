#pragma once
// GLSL 3.30 sources of the GL render device and the helper that builds programs from them.
#include <epoxy/gl.h>

#include <string>

namespace cr::gl {

// Vertex attribute locations shared by the mesh VAOs and the scene and shadow programs.
enum Attrib : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel0 = 3,  // four columns, 3..6
  kColor = 7,
  kParams = 8,    // smoothness, metalness, receives shadow, unlit
  kEmission = 9,  // linear rgb
};

extern const char* const kSceneVs;
extern const char* const kSceneFs;
// kSceneFs with the shadow filter of QualityLevel::shadowTaps (16 or 4).
std::string sceneFragmentSource(int shadowTaps);
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const kFullscreenVs;
extern const char* const kResolveFs;    // linear HDR to sRGB, no effects
extern const char* const kResolveMsFs;  // the same from the multisampled scene, same size
extern const char* const kPostFs;       // bloom, tone mapping, vignette
extern const char* const kBrightFs;     // bloom: bright parts, downsampled
extern const char* const kBlurFs;       // bloom: one gaussian direction
extern const char* const kUiVs;
extern const char* const kUiFs;

// Compiles and links; a failure logs the driver's message under `name` and gives 0.
GLuint buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);

// A 1x1 opaque white texture: what untextured draws sample.
GLuint createWhiteTexture();

}  // namespace cr::gl
