#pragma once
// Triangles of one UI image: its rectangle, rotation and fill (the part of the image a fill amount
// shows), in frame pixels. Pure geometry so fills can be checked without a GPU; the GL UI pass
// draws what this returns.
#include <vector>

#include "platform/gfx/RenderDevice.h"

namespace cr {

struct UiVertex {
  float x = 0, y = 0;    // frame pixels, y down
  float u = 0, v = 0;    // texture coordinates
  float lx = 0, ly = 0;  // position relative to the rect centre before rotation, pixels
};

// Appends the triangles (three vertices each) of the visible part of `quad`. Fill amount 0 adds
// nothing; 1 (or FillMethod::None) the whole rectangle.
void appendQuadTriangles(const UiQuad& quad, std::vector<UiVertex>& out);

// The integer fill origins of an image's "fillOrigin" field: Horizontal 0 Left, 1 Right; Vertical 0 Bottom,
// 1 Top; Radial360 0 Bottom, 1 Right, 2 Top, 3 Left. Other values give the first one.
FillOrigin fillOriginFromIndex(FillMethod method, int origin);

// Total area in pixels of a triangle list (for checks).
float trianglesArea(const std::vector<UiVertex>& tris);

}  // namespace cr
