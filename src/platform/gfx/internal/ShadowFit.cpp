/*
 * Intersects two regions as seen from the light, a sphere around the camera's visible slice and
 * the box of the whole scene, and builds an orthographic projection over the overlap. fitShadow
 * turns both into light space, rounds the overlap's size and position, and takes depth from the
 * scene alone. transformBounds gives it each item's box in light space. Every early return leaves
 * the result marked invalid.
 */
#include "platform/gfx/internal/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace cr {

mesh::Bounds transformBounds(const mesh::Bounds& b, const RMat4& model) {
  mesh::Bounds out{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 gives max.x, min.y, max.z.
    RVec3 p{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    RVec3 w = transformPoint(model, p);
    out.min = {std::min(out.min.x, w.x), std::min(out.min.y, w.y), std::min(out.min.z, w.z)};
    out.max = {std::max(out.max.x, w.x), std::max(out.max.y, w.y), std::max(out.max.z, w.z)};
  }
  return out;
}

ShadowFit fitShadow(const LightDesc& light, const CameraDesc& camera, float aspect,
                    const std::vector<mesh::Bounds>& sceneBounds, int mapSize) {
  ShadowFit fit;
  if (sceneBounds.empty() || mapSize <= 0) return fit;
  RVec3 dir = normalize(light.direction);
  if (length(dir) == 0) dir = {0, -1, 0};
  // An up vector parallel to the light would leave lookAt no sideways axis, so lights within about
  // 8 degrees of vertical use -z.
  const RVec3 up = std::fabs(dir.y) > 0.99f ? RVec3{0, 0, -1} : RVec3{0, 1, 0};
  const RMat4 lightView = RMat4::lookAt({0, 0, 0}, dir, up);  // rotation only

  // The camera's region: a sphere around the visible slice up to the shadow distance.
  const RMat4 camToWorld = inverse(camera.view);
  const RVec3 eye{camToWorld.at(0, 3), camToWorld.at(1, 3), camToWorld.at(2, 3)};
  const RVec3 fwd = normalize(RVec3{-camToWorld.at(0, 2), -camToWorld.at(1, 2), -camToWorld.at(2, 2)});
  const float n = std::max(camera.nearPlane, 1e-3f);
  const float f = std::max(n + 0.01f, std::min(camera.farPlane, light.shadowDistance));
  RVec3 centre = eye + fwd * ((n + f) * 0.5f);
  float radius;
  if (camera.orthographic) {
    float hh = camera.orthoHeight * 0.5f, hw = hh * aspect, hd = (f - n) * 0.5f;
    radius = std::sqrt(hh * hh + hw * hw + hd * hd);
  } else {
    float hh = f * std::tan(camera.fovYDegrees * 3.14159265f / 360.0f), hw = hh * aspect;
    // The sphere is centred midway between near and far, so reaching the wider far corners also
    // takes in the near ones.
    float along = f - (n + f) * 0.5f;
    radius = std::sqrt(hh * hh + hw * hw + along * along);
  }
  const RVec3 c = transformPoint(lightView, centre);

  // The scene in light space.
  mesh::Bounds s{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
  for (const mesh::Bounds& b : sceneBounds) {
    mesh::Bounds l = transformBounds(b, lightView);
    s.min = {std::min(s.min.x, l.min.x), std::min(s.min.y, l.min.y), std::min(s.min.z, l.min.z)};
    s.max = {std::max(s.max.x, l.max.x), std::max(s.max.y, l.max.y), std::max(s.max.z, l.max.z)};
  }
  float x0 = std::max(s.min.x, c.x - radius), x1 = std::min(s.max.x, c.x + radius);
  float y0 = std::max(s.min.y, c.y - radius), y1 = std::min(s.max.y, c.y + radius);
  if (!(x1 > x0) || !(y1 > y0)) return fit;

  // One square extent in steps of 1/32 of the camera region, then whole-texel placement.
  const float step = std::max(0.25f, radius / 16.0f);
  // With radius 40 the step is 2.5, so an overlap 61 wide becomes 62.5; small changes in the
  // overlap mostly keep the same texel size.
  float extent = std::ceil(std::max(x1 - x0, y1 - y0) / step) * step;
  extent = std::min(extent, std::ceil(2 * radius / step) * step);
  const float texel = extent / float(mapSize);
  const float mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
  // Flooring to a multiple of the texel works because lightView has no translation: the grid stays
  // fixed to the world origin.
  const float left = std::floor((mx - extent * 0.5f) / texel) * texel;
  const float bottom = std::floor((my - extent * 0.5f) / texel) * texel;
  // Depth: everything in the scene along the light, casters behind the camera region included.
  const float margin = 0.5f;
  // The light looks along -z, so the largest z is nearest: z from -30 to 10 gives planes -10.5 and
  // 30.5.
  const float nearPlane = -s.max.z - margin, farPlane = -s.min.z + margin;
  fit.viewProj = RMat4::ortho(left, left + extent, bottom, bottom + extent, nearPlane, farPlane) * lightView;
  fit.texelWorld = texel;
  fit.depthRange = std::max(farPlane - nearPlane, 1e-3f);
  fit.valid = true;
  return fit;
}

}  // namespace cr
