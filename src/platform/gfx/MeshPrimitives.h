#pragma once
// Procedural meshes for props and track pieces, built on the CPU so they can be checked without a
// GPU. Every shape is centred on the origin and fits the unit cube [-0.5, 0.5]^3 unless noted;
// scale it with the model matrix. Faces wind counter-clockwise seen from outside, normals point
// out, uvs run 0..1 per face (caps and sides of round shapes wrap once around).
#include "platform/gfx/RenderDevice.h"

namespace cr::mesh {

MeshData box();
// Box with edges and corners rounded by `radius` (0..0.5); each rounded edge is bent in
// 2 * `segments` steps (half on each of the two faces it joins).
MeshData roundedBox(float radius = 0.1f, int segments = 4);
// Axis along y, diameter 1, height 1.
MeshData cylinder(int segments = 24);
// Diameter 1.
MeshData sphere(int segments = 24, int rings = 12);
// Axis along y, diameter 1, total height `height` (>= 1) including the two half-sphere ends.
MeshData capsule(float height = 2.0f, int segments = 24, int rings = 8);
// Ramp: a 1 x 1 footprint whose top slopes from y = -0.5 at z = -0.5 up to y = 0.5 at z = 0.5,
// with a vertical back face at z = 0.5.
MeshData wedge();
// Flat square in the xz plane at y = 0, facing +y, edge 1, `subdivisions` quads per side.
MeshData plane(int subdivisions = 1);

// Smooth normals from the triangles (area-weighted), replacing any present.
void computeNormals(MeshData& mesh);
// Signed volume enclosed by a closed mesh (positive when faces wind outward).
float signedVolume(const MeshData& mesh);

struct Bounds {
  RVec3 min, max;
};
Bounds bounds(const MeshData& mesh);

}  // namespace cr::mesh
