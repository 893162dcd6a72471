/*
 * Builds the primitive meshes and measures them against the solids they stand for. A table of
 * shapes, each with its exact volume and bounds, feeds three parameterised tests that check
 * attributes, enclosed volume and the side the vertex normals face. The plane encloses nothing, so
 * it has a test of its own, as do the extreme radii of the rounded box and recomputed normals. The
 * last test damages copies of a good box and expects validateMesh to return a message for each.
 */
#include "platform/gfx/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cr {
namespace {

constexpr float kPiF = 3.14159265358979f;

// The mesh is made by a call, so each test builds its own. The name also becomes part of the
// test's name, where GoogleTest takes only letters, digits and underscores.
struct PrimitiveCase {
  const char* name;
  std::function<MeshData()> make;
  float volume;     // exact volume of the ideal shape
  float tolerance;  // relative, for the faceted approximation
  RVec3 min, max;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of PrimitiveCase.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class MeshPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Rounded box: inner cube, six face slabs, twelve quarter cylinders, eight sphere eighths.
float roundedBoxVolume(float r) {
  // For r = 0.2, s is 0.6 and the sum is 0.216 + 0.432 + 0.226 + 0.034, about 0.908. At r = 0.5, s
  // is 0 and only the sphere, pi / 6, is left.
  float s = 1 - 2 * r;
  return s * s * s + 6 * s * s * r + 3 * kPiF * r * r * s + 4.0f / 3.0f * kPiF * r * r * r;
}

// Flat shapes are exact, so only rounding is allowed for; round ones get 1%, as facets cut inside
// the curve. The capsule is 2 high with radius 0.5: two half spheres make pi / 6 and the cylinder
// of length 1 between them pi / 4.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshPrimitive,
    ::testing::Values(
        PrimitiveCase{"box", [] { return mesh::box(); }, 1.0f, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{"roundedBox",
                      [] { return mesh::roundedBox(0.2f, 8); },
                      roundedBoxVolume(0.2f),
                      0.01f,
                      {-0.5f, -0.5f, -0.5f},
                      {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{
            "cylinder", [] { return mesh::cylinder(64); }, kPiF / 4, 0.01f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{
            "sphere", [] { return mesh::sphere(64, 32); }, kPiF / 6, 0.01f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{"capsule",
                      [] { return mesh::capsule(2.0f, 64, 16); },
                      kPiF / 6 + kPiF / 4,
                      0.01f,
                      {-0.5f, -1.0f, -0.5f},
                      {0.5f, 1.0f, 0.5f}},
        PrimitiveCase{"wedge", [] { return mesh::wedge(); }, 0.5f, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_P(MeshPrimitive, IsValidWithUnitNormalsAndUvs) {
  MeshData m = GetParam().make();
  EXPECT_EQ(validateMesh(m), "");
  // validateMesh accepts a mesh without normals or uvs, so their presence has to be asked for
  // here.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  for (const RVec3& n : m.normals) EXPECT_NEAR(length(n), 1.0f, 1e-4f);
  for (const RVec2& uv : m.uvs) {
    EXPECT_GE(uv.x, -1e-5f);
    EXPECT_LE(uv.x, 1 + 1e-5f);
    EXPECT_GE(uv.y, -1e-5f);
    EXPECT_LE(uv.y, 1 + 1e-5f);
  }
}

// A closed shape with outward winding encloses a positive volume of the right size: catches
// flipped faces, missing faces and wrong dimensions at once.
TEST_P(MeshPrimitive, EnclosesItsVolumeWithOutwardWinding) {
  const PrimitiveCase& c = GetParam();
  MeshData m = c.make();
  EXPECT_NEAR(mesh::signedVolume(m), c.volume, c.volume * c.tolerance);
  mesh::Bounds b = mesh::bounds(m);
  for (auto [got, want] : {std::pair{b.min.x, c.min.x},
                           {b.min.y, c.min.y},
                           {b.min.z, c.min.z},
                           {b.max.x, c.max.x},
                           {b.max.y, c.max.y},
                           {b.max.z, c.max.z}})
    EXPECT_NEAR(got, want, 1e-4f);
}

// Vertex normals agree with the triangle they shade, so lighting is not inside out.
TEST_P(MeshPrimitive, VertexNormalsFaceTheTriangleSide) {
  MeshData m = GetParam().make();
  int checked = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    RVec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // A triangle squeezed to a line or a point has no side to face.
    if (length(face) < 1e-9f) continue;
    for (std::uint32_t v : {a, b, c}) EXPECT_GT(dot(face, m.normals[v]), 0) << "triangle " << t / 3;
    ++checked;
  }
  // Fails if every triangle was skipped, which would otherwise pass unnoticed.
  EXPECT_GT(checked, 0);
}

TEST(MeshPrimitives, PlaneFacesUpAndIsSubdivided) {
  MeshData m = mesh::plane(4);
  EXPECT_EQ(validateMesh(m), "");
  EXPECT_EQ(m.indices.size(), 4u * 4u * 6u);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    RVec3 n = cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                    m.positions[m.indices[t + 2]] - m.positions[m.indices[t]]);
    EXPECT_GT(n.y, 0);
  }
  mesh::Bounds b = mesh::bounds(m);
  EXPECT_FLOAT_EQ(b.min.x, -0.5f);
  EXPECT_FLOAT_EQ(b.max.z, 0.5f);
  EXPECT_FLOAT_EQ(b.max.y, 0.0f);
}

TEST(MeshPrimitives, RoundedBoxWithoutRadiusIsABox) {
  EXPECT_EQ(mesh::roundedBox(0.0f).positions.size(), mesh::box().positions.size());
  // The largest radius gives a sphere-like shape that still fits the unit cube.
  MeshData m = mesh::roundedBox(0.5f, 6);
  EXPECT_NEAR(mesh::signedVolume(m), kPiF / 6, kPiF / 6 * 0.02f);
}

TEST(MeshPrimitives, ComputedNormalsMatchTheShape) {
  MeshData m = mesh::sphere(32, 16);
  // computeNormals overwrites m.normals, so the generator's are copied first.
  std::vector<RVec3> given = m.normals;
  mesh::computeNormals(m);
  for (std::size_t i = 0; i < given.size(); ++i)
    if (std::fabs(m.positions[i].y) < 0.49f) {
      // 0.99 allows about 8 degrees between the two; vertices close to the poles are left out
      // above.
      EXPECT_GT(dot(given[i], m.normals[i]), 0.99f) << i;
    }
}

TEST(MeshValidation, RejectsBrokenMeshes) {
  MeshData good = mesh::box();
  struct Case {
    const char* what;
    std::function<void(MeshData&)> breakIt;
  };
  // The first case uses the vertex count itself, the smallest index that is out of range.
  const Case cases[] = {
      {"index out of range", [](MeshData& m) { m.indices[5] = std::uint32_t(m.positions.size()); }},
      {"index count not a multiple of 3", [](MeshData& m) { m.indices.pop_back(); }},
      {"no vertices", [](MeshData& m) { m.positions.clear(); }},
      {"short normals", [](MeshData& m) { m.normals.pop_back(); }},
      {"short uvs", [](MeshData& m) { m.uvs.resize(3); }},
      {"nan position", [](MeshData& m) { m.positions[2].y = std::nanf(""); }},
  };
  for (const Case& c : cases) {
    // A fresh copy, so the damage of one case does not reach the next.
    MeshData m = good;
    c.breakIt(m);
    EXPECT_NE(validateMesh(m), "") << c.what;
  }
  // Attributes may be left out altogether, unlike the short lists above.
  MeshData noAttributes = good;
  noAttributes.normals.clear();
  noAttributes.uvs.clear();
  EXPECT_EQ(validateMesh(noAttributes), "");
}

}  // namespace
}  // namespace cr
