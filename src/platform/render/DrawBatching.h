#pragma once
// How a frame's DrawItems become draw calls, decided apart from GL so the counting device and the
// tests see the same grouping the GPU gets:
// - opaque items sharing a mesh, a texture and handedness become one instanced draw, static and
//   moving ones alike (transform, colour and material values travel per instance);
// - blended items (alpha < 1) are one draw each, farthest from the camera first;
// - the shadow pass groups casters by mesh alone.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace cr {

struct DrawBatch {
  MeshHandle mesh;
  TextureHandle texture;
  bool mirrored = false;  // the model matrices flip handedness: front faces wind the other way
  std::vector<std::uint32_t> items;  // indices into the frame's items
};

struct DrawBatches {
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> blended;
  std::vector<DrawBatch> shadow;
  int skipped = 0;  // items whose mesh does not exist
};

bool isBlended(const DrawItem& item);
// The model matrix mirrors (negative determinant).
bool isMirrored(const RMat4& model);
// The eye position of a view matrix.
RVec3 cameraPosition(const RMat4& view);

DrawBatches buildDrawBatches(const std::vector<DrawItem>& items, RVec3 eye,
                             const std::function<bool(MeshHandle)>& meshExists);

}  // namespace cr
