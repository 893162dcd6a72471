#pragma once
// Where the sun's shadow map looks: an orthographic box along the light that covers the part of
// the scene near the camera (up to LightDesc::shadowDistance), no larger than the scene itself.
// The box is sized in coarse steps and moved in whole texels, so shadow edges do not crawl while
// the camera moves.
#include <vector>

#include "platform/gfx/MeshPrimitives.h"
#include "platform/gfx/RenderDevice.h"

namespace cr {

struct ShadowFit {
  bool valid = false;    // false: nothing to shadow in view
  RMat4 viewProj;        // world to the shadow map's clip space
  float texelWorld = 0;  // metres covered by one shadow texel
  float depthRange = 1;  // metres between the map's near and far planes
};

// sceneBounds: world-space boxes of every item that casts or receives shadows.
ShadowFit fitShadow(const LightDesc& light, const CameraDesc& camera, float aspect,
                    const std::vector<mesh::Bounds>& sceneBounds, int mapSize);

// World box of a local box under a transform.
mesh::Bounds transformBounds(const mesh::Bounds& local, const RMat4& model);

}  // namespace cr
