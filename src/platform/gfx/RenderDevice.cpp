/*
 * Backs the render device with checks and conversions that need no GPU. Mesh data is tested for
 * usability, material parameters are reduced to the linear values a shader takes, and a camera
 * becomes a projection matrix. The base device holds a list of quality levels and an index into
 * it. Both setters keep that index inside a non-empty list, which currentQuality() relies on, and
 * tell the derived device through onQualityChanged().
 */
#include "platform/gfx/RenderDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace cr {

// Reports the first problem found, so the order of the tests decides which message appears.
std::string validateMesh(const MeshData& mesh) {
  const std::size_t n = mesh.positions.size();
  if (n == 0) return "no vertices";
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
    return "index count " + std::to_string(mesh.indices.size()) + " is not a positive multiple of 3";
  if (!mesh.normals.empty() && mesh.normals.size() != n) return "normal count differs from vertex count";
  if (!mesh.uvs.empty() && mesh.uvs.size() != n) return "uv count differs from vertex count";
  for (std::uint32_t i : mesh.indices)
    if (i >= n) return "index " + std::to_string(i) + " out of range (" + std::to_string(n) + " vertices)";
  for (const RVec3& p : mesh.positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "non-finite position";
  return "";
}

RColor RImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Widened to size_t before multiplying, so a large picture cannot overflow int. With width 4,
  // pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  std::size_t o = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  // width and height are plain fields that may not match the buffer, so the offset is tested
  // against the real size too.
  if (o + 3 >= rgba.size()) return {0, 0, 0, 0};
  return RColor::fromBytes(rgba[o], rgba[o + 1], rgba[o + 2], rgba[o + 3]);
}

std::optional<RColor> MaterialParams::color(const std::string& name) const {
  auto it = colors.find(name);
  if (it == colors.end()) return std::nullopt;
  return it->second;
}

std::optional<float> MaterialParams::floatValue(const std::string& name) const {
  auto it = floats.find(name);
  if (it == floats.end()) return std::nullopt;
  return it->second;
}

// Paint properties win over prop properties, which win over the plain fields.
ResolvedMaterial resolveMaterial(const MaterialParams& mat) {
  RColor c = mat.baseColor;
  if (auto v = mat.color(matprop::kPaintColor)) c = *v;
  else if (auto p = mat.color(matprop::kPropColor)) c = *p;

  ResolvedMaterial r;
  r.albedoLinear = {srgbToLinear(std::clamp(c.r, 0.0f, 1.0f)), srgbToLinear(std::clamp(c.g, 0.0f, 1.0f)),
                    srgbToLinear(std::clamp(c.b, 0.0f, 1.0f)), std::clamp(c.a, 0.0f, 1.0f)};
  if (auto s = mat.floatValue(matprop::kPaintSaturation)) {
    // Mix toward the colour's own luminance: 0 grey, 1 unchanged, above 1 more vivid.
    float lum = 0.2126f * r.albedoLinear.r + 0.7152f * r.albedoLinear.g + 0.0722f * r.albedoLinear.b;
    // lum is taken before any channel is overwritten, so all three mix toward the same grey.
    // Linear red (1, 0, 0) has lum 0.2126: at saturation 0 each channel becomes 0.2126, at 2 red
    // rises to 1.787 while green and blue stop at 0.
    auto mix = [&](float ch) { return std::max(0.0f, lum + (ch - lum) * *s); };
    r.albedoLinear.r = mix(r.albedoLinear.r);
    r.albedoLinear.g = mix(r.albedoLinear.g);
    r.albedoLinear.b = mix(r.albedoLinear.b);
  }
  float smooth = mat.smoothness;
  if (auto v = mat.floatValue(matprop::kPaintSmoothness)) smooth = *v;
  else if (auto p = mat.floatValue(matprop::kPropSmoothness)) smooth = *p;
  float metal = mat.metalness;
  if (auto v = mat.floatValue(matprop::kPaintMetalness)) metal = *v;
  r.smoothness = std::clamp(smooth, 0.0f, 1.0f);
  r.metalness = std::clamp(metal, 0.0f, 1.0f);
  // Emission alpha is a strength without an upper limit: 3 gives three times the linear colour.
  float ea = std::max(0.0f, mat.emission.a);
  r.emissionLinear = {srgbToLinear(std::clamp(mat.emission.r, 0.0f, 1.0f)) * ea,
                      srgbToLinear(std::clamp(mat.emission.g, 0.0f, 1.0f)) * ea,
                      srgbToLinear(std::clamp(mat.emission.b, 0.0f, 1.0f)) * ea, 1};
  r.unlit = mat.unlit;
  return r;
}

RMat4 projectionMatrix(const CameraDesc& cam, float aspect) {
  // Written as a negated test so that NaN also falls back to 1.
  if (!(aspect > 0)) aspect = 1;
  float nearPlane = std::max(cam.nearPlane, 1e-4f);
  // Keeps the depth range from being empty or reversed: near 0.1 with far 0.05 gives far 0.101.
  float farPlane = std::max(cam.farPlane, nearPlane * 1.01f);
  if (cam.orthographic) {
    float h = cam.orthoHeight * 0.5f;
    return RMat4::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  return RMat4::perspective(std::clamp(cam.fovYDegrees, 1.0f, 179.0f), aspect, nearPlane, farPlane);
}

std::vector<QualityLevel> defaultQualityLevels() {
  return {
      {"Low", 0.75f, 0, 0, 4},
      {"Medium", 1.0f, 1024, 2, 4},
      {"High", 1.0f, 2048, 4, 16},
  };
}

// Index 1 is "Medium" in the default list.
RenderDevice::RenderDevice() : _levels(defaultQualityLevels()), _quality(1) {}

void RenderDevice::setQualityLevels(std::vector<QualityLevel> levels) {
  if (levels.empty()) {
    log::warning("render: empty quality level list ignored");
    return;
  }
  for (QualityLevel& q : levels) {
    q.resolutionScale = std::clamp(std::isfinite(q.resolutionScale) ? q.resolutionScale : 1.0f, 0.25f, 1.0f);
    q.shadowMapSize = std::clamp(q.shadowMapSize, 0, 8192);
    q.msaa = std::clamp(q.msaa, 0, 16);
    if (q.shadowTaps != 4) q.shadowTaps = 16;
  }
  _levels = std::move(levels);
  // A shorter list pulls the index back to its last entry: index 2 with two new levels becomes 1.
  _quality = std::min(_quality, int(_levels.size()) - 1);
  // Called even when the index stays the same, since the level behind it may have new values.
  onQualityChanged();
}

bool RenderDevice::setQualityLevel(int index) {
  if (index < 0 || index >= int(_levels.size())) {
    log::warning("render: quality level " + std::to_string(index) + " does not exist (" +
                 std::to_string(_levels.size()) + " levels)");
    return false;
  }
  // Choosing the current level again succeeds without calling the hook.
  if (index != _quality) {
    _quality = index;
    onQualityChanged();
  }
  return true;
}

}  // namespace cr
