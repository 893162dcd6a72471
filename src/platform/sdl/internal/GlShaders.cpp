/*
 * Holds the GLSL sources of the render passes and the helpers that build GL programs from them.
 * Scene and particle shaders write linear light; the bright pass and the blur derive bloom from
 * it, and the resolve or post shader turns the result into sRGB, while the UI shader passes its
 * colours through unconverted. Attribute locations and uniform names are a contract with the code
 * that fills the buffers and sets the uniforms, so change both sides together. buildProgram and
 * createWhiteTexture need a current GL context.
 */
#include "platform/sdl/internal/GlShaders.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace cr::gl {

// ---- Lit meshes: one instance per DrawItem ----------------------------------------------------

const char* const kSceneVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec3 iEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;  // metres, about one shadow texel
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec3 vEmission;
out vec4 vShadowPos;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  mat3 m = mat3(model);
  // Cofactor matrix: the normal transform for any scale, without an inverse.
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cof * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv;
  vColor = iColor;
  vParams = iParams;
  vEmission = iEmission;
  vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// vParams holds smoothness, metalness, a receives-shadow flag and an unlit flag, which returns
// before any lighting. Both shadow filters have total weight 16, hence the one division: four taps
// of 4, or (2-f)+2+f = 4 per axis. With f = 0.25 the first tap weighs 1.75 and sits 0.571 past
// texel 0, which gives the two texels 0.75 and 1. The roughness floor keeps a2 above zero, or a
// mirror-smooth surface could divide 0 by 0 in D. Diffuse leaves out the usual 1/PI, so specular
// is multiplied by PI to match.
const char* const kSceneFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec3 vEmission;
in vec4 vShadowPos;
uniform vec3 uCameraPos;
uniform vec3 uToLight;      // unit vector toward the sun
uniform vec3 uLightColor;   // linear, intensity applied
uniform vec3 uAmbientSky;   // linear, intensity applied
uniform vec3 uAmbientGround;
uniform sampler2D uAlbedo;
uniform int uHasTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowDepthBias;  // map depth units, about one texel of world distance
out vec4 fragColor;
const float PI = 3.14159265;

float sunVisibility() {
  if (uShadows == 0 || vParams.z < 0.5) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  float ref = p.z - uShadowDepthBias;
  float s = 0.0;
#ifdef CR_SHADOW_TAPS_4
  // 2x2 bilinear comparisons two texels apart: the 4x4 grid's width, a quarter of its taps.
  for (int y = -1; y <= 1; y += 2)
    for (int x = -1; x <= 1; x += 2) s += 4.0 * texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, ref));
#else
  // The filter is 4x4 bilinear comparisons one texel apart: per axis, weights 1-f, 1, 1, 1, f on
  // five texels (f: the sample's place between texel centres). Three bilinear taps per axis give
  // the same weights: texels 0-1 as one tap of weight 2-f placed at 1/(2-f), texels 2-3 as one of
  // weight 2 between them, texel 4 as one of weight f on its centre. 3x3 taps instead of 4x4.
  vec2 c = p.xy / uShadowTexel - 2.0;  // texel-centre coordinates of the first tap
  vec2 i = floor(c), f = c - i;
  vec2 w0 = 2.0 - f, w2 = f;
  vec2 q[3] = vec2[3](i + 1.0 / w0, i + 2.5, i + 4.0);
  vec2 w[3] = vec2[3](w0, vec2(2.0), w2);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      s += w[x].x * w[y].y * texture(uShadowMap, vec3((vec2(q[x].x, q[y].y) + 0.5) * uShadowTexel, ref));
#endif
  s /= 16.0;
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 16.0, 0.0, 1.0);  // no hard border at the map's edge
  return mix(1.0, mix(1.0, s, uShadowStrength), fade);
}

void main() {
  vec4 albedo = vColor;
  if (uHasTexture == 1) {
    vec4 t = texture(uAlbedo, vUv);
    albedo *= vec4(pow(t.rgb, vec3(2.2)), t.a);
  }
  if (vParams.w > 0.5) {
    fragColor = vec4(albedo.rgb + vEmission, albedo.a);
    return;
  }
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 V = normalize(uCameraPos - vWorld);
  vec3 L = uToLight;
  vec3 H = normalize(V + L);
  float smoothness = vParams.x, metal = vParams.y;
  float rough = clamp(1.0 - smoothness, 0.06, 1.0);
  float a2 = rough * rough * rough * rough;
  float NdotL = max(dot(N, L), 0.0);
  float NdotV = max(dot(N, V), 1e-4);
  float NdotH = max(dot(N, H), 0.0);
  float VdotH = max(dot(V, H), 0.0);
  // GGX distribution, Schlick-Smith visibility, Schlick Fresnel.
  float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
  float D = a2 / (PI * d * d);
  float k = (rough + 1.0) * (rough + 1.0) / 8.0;
  float G = NdotV / (NdotV * (1.0 - k) + k) * NdotL / (NdotL * (1.0 - k) + k);
  vec3 F0 = mix(vec3(0.04), albedo.rgb, metal);
  vec3 F = F0 + (1.0 - F0) * pow(1.0 - VdotH, 5.0);
  vec3 specular = D * G * F / max(4.0 * NdotV * NdotL, 1e-4);
  vec3 diffuse = (1.0 - F) * (1.0 - metal) * albedo.rgb;
  // Wrapped diffuse keeps the terminator soft, as toys under a big window look.
  float wrap = clamp((dot(N, L) + 0.15) / 1.15, 0.0, 1.0);
  vec3 direct = (diffuse * wrap + specular * PI * NdotL) * uLightColor * sunVisibility();

  vec3 sky = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
  vec3 R = reflect(-V, N);
  vec3 env = mix(uAmbientGround, uAmbientSky, clamp(R.y * 0.5 + 0.5, 0.0, 1.0));
  vec3 Fa = F0 + (max(vec3(smoothness), F0) - F0) * pow(1.0 - NdotV, 5.0);
  vec3 ambient = sky * albedo.rgb * (1.0 - metal) + env * Fa * (0.25 + 0.75 * smoothness);
  fragColor = vec4(direct + ambient + vEmission, albedo.a);
}
)";

// Reads the model matrix from the same locations, 3 to 6, as the scene shader, so one instance
// layout serves both passes. The normal offset is applied only at lookup, in the scene's vertex
// shader.
const char* const kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

// Depth is written by rasterisation, so there is no colour to output; the empty main is there
// because buildProgram takes both stages.
const char* const kShadowFs = R"(#version 330 core
void main() {}
)";

// ---- Particles: camera-facing quads, four strip vertices per instance --------------------------

const char* const kParticleVs = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in float iRotation;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec2 c = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, (gl_VertexID & 2) == 0 ? -0.5 : 0.5);
  float r = radians(iRotation);
  vec2 rc = vec2(c.x * cos(r) - c.y * sin(r), c.x * sin(r) + c.y * cos(r));
  vec3 world = iPosSize.xyz + (uCamRight * rc.x + uCamUp * rc.y) * iPosSize.w;
  vLocal = c * 2.0;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A texture takes precedence over uShape. The disc fades between radius 0.8 and 1, with half its
// alpha left at 0.9. The sparkle adds a round core to rays along the axes: at distance 0.5 on an
// axis, 0.08 + 0.5 * 0.7 gives about 0.43, while on the diagonal the rays vanish and 0.08 remains.
// Nearly transparent fragments are dropped before blending.
const char* const kParticleFs = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
uniform int uShape;  // 0 square, 1 disc, 2 sparkle
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTexture == 1) {
    vec4 t = texture(uTexture, vLocal * 0.5 + 0.5);
    c *= vec4(pow(t.rgb, vec3(2.2)), t.a);
  } else if (uShape == 1) {
    c.a *= 1.0 - smoothstep(0.8, 1.0, length(vLocal));
  } else if (uShape == 2) {
    float d = length(vLocal);
    float core = exp(-d * d * 10.0);
    float rays = max(0.0, 1.0 - abs(vLocal.x * vLocal.y) * 30.0) * max(0.0, 1.0 - d);
    c.a *= clamp(core + rays * 0.7, 0.0, 1.0);
  }
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// ---- Full-screen passes ---------------------------------------------------------------------------

const char* const kFullscreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the screen
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pasted into each shader that writes the final picture, ahead of its main. The clamp comes first
// because pow is undefined for negative input; it also cuts HDR values to 1. Linear 0.5 becomes
// about 0.735, and values under 0.0031308 take the straight segment.
#define CR_TO_SRGB                                                                          \
  "vec3 toSrgb(vec3 c) {\n"                                                                 \
  "  c = clamp(c, 0.0, 1.0);\n"                                                             \
  "  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
  "}\n"

// Reading through vUv lets the scene be smaller than the target and be stretched over it; the
// multisampled variant below addresses texels by window pixel, so there both sizes must agree.
const char* const kResolveFs =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uScene;\n"
    "out vec4 fragColor;\n" CR_TO_SRGB "void main() { fragColor = vec4(toSrgb(texture(uScene, vUv).rgb), 1.0); }\n";

// The multisampled scene averaged here rather than by a blit into a texture first: one full-size
// pass less. Samples average in linear light, as a resolve does; only the rounding to half floats
// of the resolved texture is gone.
const char* const kResolveMsFs =
    "#version 330 core\n"
    "uniform sampler2DMS uScene;\n"
    "uniform int uSamples;\n"
    "out vec4 fragColor;\n" CR_TO_SRGB R"(
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 c = vec3(0.0);
  for (int i = 0; i < uSamples; ++i) c += texelFetch(uScene, p, i).rgb;
  fragColor = vec4(toSrgb(c / float(uSamples)), 1.0);
}
)";

// The order matters: bloom is added in linear light before exposure and the curve, and dither
// comes after the sRGB step so that it spans one 8-bit level, half up and half down. A mix factor
// of 1.18 pushes colours away from grey and can go below zero, hence the max. The vignette uses
// aspect-corrected distance: at 16:9 a corner lies at 1.02 * 1.3 = 1.33, past 1.1, so a setting of
// 0.28 leaves 72% of the light there.
const char* const kPostFs =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uScene;\n"
    "uniform sampler2D uBloom;\n"
    "uniform float uBloomIntensity;\n"
    "uniform float uExposure;\n"
    "uniform float uVignette;\n"
    "uniform float uAspect;\n"
    "out vec4 fragColor;\n" CR_TO_SRGB R"(
vec3 aces(vec3 x) {  // filmic curve fitted to the ACES reference
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
  c = aces(c * uExposure);
  float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = max(mix(vec3(lum), c, 1.18), 0.0);  // back the colour the curve takes out: toy-like
  vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
  c *= 1.0 - uVignette * smoothstep(0.45, 1.1, length(d) * 1.3);
  // Dither against banding in the soft gradients.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(toSrgb(c) + (n - 0.5) / 255.0, 1.0);
}
)";

// Brightness is the largest channel, and the whole colour is scaled by one factor, which keeps its
// hue. The knee eases the threshold in: with threshold 1, brightness 0.5 gives nothing, 1.0 gives
// 0.125, and at 1.5 the curve meets the straight line b - threshold at 0.5. The lower limit on the
// divisor keeps black from dividing by zero.
const char* const kBrightFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uTexel;  // of the source
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = (texture(uSrc, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSrc, vUv + uTexel * vec2(1.0, -1.0)).rgb +
            texture(uSrc, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSrc, vUv + uTexel * vec2(1.0, 1.0)).rgb) * 0.25;
  float b = max(c.r, max(c.g, c.b));
  const float knee = 0.5;
  float soft = clamp(b - uThreshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 1e-4);
  fragColor = vec4(c * (max(soft, b - uThreshold) / max(b, 1e-4)), 1.0);
}
)";

// Blurs along one axis, so a round blur takes two runs with uStep turned. The offsets rely on
// linear filtering: a tap at 1.3846 blends texels 1 and 2 into weights of about 0.195 and 0.122.
// The weights add up to 1, which keeps overall brightness.
const char* const kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
  // Nine-tap gaussian folded into five bilinear taps.
  vec3 c = texture(uSrc, vUv).rgb * 0.2270270270;
  c += (texture(uSrc, vUv + uStep * 1.3846153846).rgb + texture(uSrc, vUv - uStep * 1.3846153846).rgb) * 0.3162162162;
  c += (texture(uSrc, vUv + uStep * 3.2307692308).rgb + texture(uSrc, vUv - uStep * 3.2307692308).rgb) * 0.0702702703;
  fragColor = vec4(c, 1.0);
}
)";

// ---- UI: pixels, gamma-space colours, rounded corners by distance -------------------------------

const char* const kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// d is the signed distance in pixels to the rounded outline, negative inside, and alpha ramps over
// one pixel around it. For half size 50 by 20 and radius 8, the point (50, 0) gives q = (8, -12)
// and d = 0, so half alpha; the corner (50, 20) gives d = 3.3 and disappears. Radius 0 skips the
// clipping, so plain quads and glyphs keep their full area.
const char* const kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  vec4 c = vShape.w > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;  // mode 1: glyph coverage
  if (vShape.z > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = c;
}
)";

std::string sceneFragmentSource(int shadowTaps) {
  std::string src = kSceneFs;
  // GLSL wants #version ahead of everything else, so the define goes in after the first line. Any
  // count but 4 selects the nine-tap filter.
  if (shadowTaps == 4) src.insert(src.find('\n') + 1, "#define CR_SHADOW_TAPS_4\n");
  return src;
}

namespace {
GLuint compile(const std::string& name, GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The zero-filled buffer holds at least one character, so an empty log still reads as a
    // terminated string.
    std::vector<char> msg(std::size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    log::error("render: shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + std::string(msg.data()));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Returns a program the caller owns, or 0 after logging. Both stages are compiled before either is
// checked, so one run reports the errors of both.
GLuint buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(std::size_t(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, msg.data());
    log::error("render: shader " + name + " does not link: " + std::string(msg.data()));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// White leaves a colour unchanged when multiplied, so untextured shapes can go through a shader
// that always samples. The caller owns the texture, which stays bound on the active unit. Its
// single four-byte row reads the same under any unpack alignment, including the 1 that FontAtlas
// leaves set.
GLuint createWhiteTexture() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

}  // namespace cr::gl
