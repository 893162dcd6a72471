#pragma once
// How a frame's DrawItems become draw calls, decided apart from GL so the counting device and the
// tests see the same grouping the GPU gets:
// - opaque items sharing a mesh, a texture and handedness become one instanced draw, static and
//   moving ones alike (transform, colour and material values travel per instance);
// - blended items (alpha < 1) are one draw each, farthest from the camera first;
// - the shadow pass groups casters by mesh alone;
// - UI pieces (UiBatcher) join an earlier draw of their texture and clip when nothing drawn in
//   between overlaps them, so a grid of buttons with labels and icons is a few draws, not three
//   a button.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/MeshPrimitives.h"
#include "platform/gfx/RenderDevice.h"

namespace cr {

struct DrawBatch {
  MeshHandle mesh;
  TextureHandle texture;
  bool mirrored = false;             // the model matrices flip handedness: front faces wind the other way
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

// True when a box (in the mesh's own space) lies wholly outside the clip volume of `toClip`
// (projection * view * model): all eight corners beyond one of the six planes, so every triangle
// inside it is clipped away and drawing it would change no pixel. A small relative margin keeps
// boxes that only graze a plane, as the GPU's rounding could let them touch it.
bool outsideClipVolume(const RMat4& toClip, const mesh::Bounds& local);
// Whether a shadow caster's world box can darken anything in view: the box swept along `sweep`
// (away from the sun, through the shadow map's depth), cut to `receivers` (the box around every
// shadow receiver) and widened by `pad` metres on each side, meets the view of `viewProj`.
bool shadowMayReachView(const RMat4& viewProj, const mesh::Bounds& caster, RVec3 sweep, const mesh::Bounds& receivers,
                        float pad);
// Drops from each batch the items `keep` refuses, order kept; batches left empty stay (they
// draw nothing).
void keepItems(std::vector<DrawBatch>& batches, const std::function<bool(std::uint32_t)>& keep);

DrawBatches buildDrawBatches(const std::vector<DrawItem>& items, RVec3 eye,
                             const std::function<bool(MeshHandle)>& meshExists);

// Groups UI pieces, given in draw order, into draws. A piece is blended over what is under it, so
// it may only be drawn before pieces that came earlier where their pixels are apart: a piece
// joins the latest draw of its state (texture and clip, numbered by the caller) unless a piece of
// a later draw overlaps it; otherwise it starts a new draw. Drawing the draws in order, each with
// its pieces in the order they were added, gives the same pixels as drawing the pieces in order.
class UiBatcher {
 public:
  void clear();
  // bounds: the pixels the piece can touch (frame pixels, clip applied); an empty rectangle
  // touches none. Returns the draw the piece joins.
  std::uint32_t add(std::uint32_t state, const UiRect& bounds);
  std::size_t draws() const { return _used; }
  std::uint32_t state(std::size_t draw) const { return _draws[draw].state; }

 private:
  struct Draw {
    std::uint32_t state = 0;
    UiRect bounds;              // union of rects
    std::vector<UiRect> rects;  // the non-empty bounds of its pieces
  };
  bool blocked(const Draw& draw, const UiRect& bounds, int& budget) const;

  std::vector<Draw> _draws;  // the first _used are this frame's; the rest keep their capacity
  std::size_t _used = 0;
};

}  // namespace cr
