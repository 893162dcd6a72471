#include "platform/gfx/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

namespace cr::mesh {
namespace {

constexpr float kPiF = 3.14159265358979f;

std::uint32_t addVertex(MeshData& m, RVec3 p, RVec3 n, RVec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return std::uint32_t(m.positions.size() - 1);
}

void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners counter-clockwise seen from the side the normal points to.
void addQuad(MeshData& m, const RVec3 (&c)[4], RVec3 n) {
  const RVec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  std::uint32_t base = std::uint32_t(m.positions.size());
  for (int i = 0; i < 4; ++i) addVertex(m, c[i], n, uv[i]);
  addTriangle(m, base, base + 1, base + 2);
  addTriangle(m, base, base + 2, base + 3);
}

// The six faces of the unit cube as (normal, u, v) with u x v = normal, so that walking u then v
// turns counter-clockwise seen from outside.
struct Face {
  RVec3 n, u, v;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Rings of a round shape around the y axis: angle 0 at +z, increasing toward +x, which runs
// counter-clockwise seen from above.
RVec3 ringPoint(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// Rows of rings from top to bottom, each with `segments + 1` vertices (the seam is doubled so uvs
// wrap), joined by quads; rings of radius 0 (poles) are joined by triangles only.
struct Ring {
  float radius, y, normalY, normalR, v;
};
void addLathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
  std::uint32_t base = std::uint32_t(m.positions.size());
  for (const Ring& r : rings)
    for (int j = 0; j <= segments; ++j) {
      float a = 2 * kPiF * float(j) / float(segments);
      RVec3 n = normalize({r.normalR * std::sin(a), r.normalY, r.normalR * std::cos(a)});
      addVertex(m, ringPoint(a, r.radius, r.y), n, {float(j) / float(segments), r.v});
    }
  const std::uint32_t row = std::uint32_t(segments + 1);
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    std::uint32_t upper = base + std::uint32_t(k) * row, lower = upper + row;
    for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
      if (rings[k + 1].radius > 0) addTriangle(m, lower + j, lower + j + 1, upper + j + 1);
      if (rings[k].radius > 0) addTriangle(m, lower + j, upper + j + 1, upper + j);
    }
  }
}

void addCap(MeshData& m, float y, bool up, int segments) {
  RVec3 n{0, up ? 1.0f : -1.0f, 0};
  std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int j = 0; j <= segments; ++j) {
    float a = 2 * kPiF * float(j) / float(segments);
    RVec3 p = ringPoint(a, 0.5f, y);
    addVertex(m, p, n, {0.5f + p.x, 0.5f + (up ? p.z : -p.z)});
  }
  for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
    if (up) addTriangle(m, centre, centre + 1 + j, centre + 2 + j);
    else addTriangle(m, centre, centre + 2 + j, centre + 1 + j);
  }
}

}  // namespace

MeshData box() {
  MeshData m;
  for (const Face& f : kFaces) {
    RVec3 c = f.n * 0.5f;
    RVec3 u = f.u * 0.5f, v = f.v * 0.5f;
    addQuad(m, {c - u - v, c + u - v, c + u + v, c - u + v}, f.n);
  }
  return m;
}

MeshData roundedBox(float radius, int segments) {
  radius = std::clamp(radius, 0.0f, 0.5f);
  if (radius < 1e-4f) return box();
  segments = std::max(1, segments);
  // Each face is a grid whose outer bands are bent over the edges: a cube-surface point p moves
  // to q + r * normalize(p - q), q being p clamped to the inner box. The band coordinates follow
  // tan() so the bend steps are even in angle (each face bends its half, 45 degrees, of an edge).
  const float inner = 0.5f - radius;
  std::vector<float> coords;
  for (int k = segments; k >= 0; --k)
    coords.push_back(-(inner + radius * std::tan(kPiF / 4 * float(k) / float(segments))));
  for (int k = 0; k <= segments; ++k)
    coords.push_back(inner + radius * std::tan(kPiF / 4 * float(k) / float(segments)));
  const std::uint32_t n = std::uint32_t(coords.size());

  MeshData m;
  for (const Face& f : kFaces) {
    std::uint32_t base = std::uint32_t(m.positions.size());
    for (std::uint32_t j = 0; j < n; ++j)
      for (std::uint32_t i = 0; i < n; ++i) {
        float a = coords[i], b = coords[j];
        RVec3 p = f.n * 0.5f + f.u * a + f.v * b;
        RVec3 q{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner), std::clamp(p.z, -inner, inner)};
        RVec3 dir = normalize(p - q);
        addVertex(m, q + dir * radius, dir, {a + 0.5f, 0.5f - b});
      }
    for (std::uint32_t j = 0; j + 1 < n; ++j)
      for (std::uint32_t i = 0; i + 1 < n; ++i) {
        std::uint32_t v0 = base + j * n + i;
        addTriangle(m, v0, v0 + 1, v0 + n + 1);
        addTriangle(m, v0, v0 + n + 1, v0 + n);
      }
  }
  return m;
}

MeshData cylinder(int segments) {
  segments = std::max(3, segments);
  MeshData m;
  addLathe(m, {{0.5f, 0.5f, 0, 1, 0}, {0.5f, -0.5f, 0, 1, 1}}, segments);
  addCap(m, 0.5f, true, segments);
  addCap(m, -0.5f, false, segments);
  return m;
}

MeshData sphere(int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Ring> rs;
  for (int k = 0; k <= rings; ++k) {
    float phi = kPiF * float(k) / float(rings);
    float s = (k == 0 || k == rings) ? 0.0f : std::sin(phi);
    rs.push_back({0.5f * s, 0.5f * std::cos(phi), std::cos(phi), s, float(k) / float(rings)});
  }
  MeshData m;
  addLathe(m, rs, segments);
  return m;
}

MeshData capsule(float height, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(1, rings);  // per half sphere
  height = std::max(1.0f, height);
  const float c = (height - 1) * 0.5f;  // centre of each end sphere above / below the middle
  std::vector<Ring> rs;
  // uv v by arc length: half circle (pi/2 * r) per end plus the straight part.
  const float total = kPiF * 0.5f + (height - 1);
  auto push = [&](float phi, float y0, float arcBefore) {
    float s = std::sin(phi);
    if (s < 1e-6f) s = 0;
    rs.push_back({0.5f * s, y0 + 0.5f * std::cos(phi), std::cos(phi), s, arcBefore / total});
  };
  for (int k = 0; k <= rings; ++k) {
    float phi = kPiF * 0.5f * float(k) / float(rings);
    push(phi, c, phi * 0.5f);
  }
  for (int k = 0; k <= rings; ++k) {
    float phi = kPiF * 0.5f + kPiF * 0.5f * float(k) / float(rings);
    push(k == rings ? kPiF : phi, -c, kPiF * 0.25f + (height - 1) + (phi - kPiF * 0.5f) * 0.5f);
  }
  MeshData m;
  addLathe(m, rs, segments);
  return m;
}

MeshData wedge() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});           // bottom
  addQuad(m, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});                // back
  addQuad(m, {{h, -h, -h}, {-h, -h, -h}, {-h, h, h}, {h, h, h}}, normalize({0, 1, -1}));  // slope
  std::uint32_t a = addVertex(m, {h, -h, -h}, {1, 0, 0}, {0, 1});
  std::uint32_t b = addVertex(m, {h, h, h}, {1, 0, 0}, {1, 0});
  std::uint32_t c = addVertex(m, {h, -h, h}, {1, 0, 0}, {1, 1});
  addTriangle(m, a, b, c);
  a = addVertex(m, {-h, -h, -h}, {-1, 0, 0}, {1, 1});
  b = addVertex(m, {-h, -h, h}, {-1, 0, 0}, {0, 1});
  c = addVertex(m, {-h, h, h}, {-1, 0, 0}, {0, 0});
  addTriangle(m, a, b, c);
  return m;
}

MeshData plane(int subdivisions) {
  const int n = std::max(1, subdivisions);
  MeshData m;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = float(i) / float(n), v = float(j) / float(n);
      addVertex(m, {u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v});
    }
  const std::uint32_t row = std::uint32_t(n + 1);
  for (std::uint32_t j = 0; j < std::uint32_t(n); ++j)
    for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
      std::uint32_t v0 = j * row + i;
      addTriangle(m, v0, v0 + row, v0 + row + 1);
      addTriangle(m, v0, v0 + row + 1, v0 + 1);
    }
  return m;
}

void computeNormals(MeshData& m) {
  m.normals.assign(m.positions.size(), RVec3{});
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) continue;
    // The cross product's length is twice the area: bigger faces weigh more.
    RVec3 n = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    m.normals[a] = m.normals[a] + n;
    m.normals[b] = m.normals[b] + n;
    m.normals[c] = m.normals[c] + n;
  }
  for (RVec3& n : m.normals) {
    n = normalize(n);
    if (length(n) == 0) n = {0, 1, 0};
  }
}

float signedVolume(const MeshData& m) {
  double v = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const RVec3& a = m.positions[m.indices[t]];
    const RVec3& b = m.positions[m.indices[t + 1]];
    const RVec3& c = m.positions[m.indices[t + 2]];
    v += double(dot(a, cross(b, c)));
  }
  return float(v / 6.0);
}

Bounds bounds(const MeshData& m) {
  if (m.positions.empty()) return {};
  Bounds b{m.positions[0], m.positions[0]};
  for (const RVec3& p : m.positions) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

}  // namespace cr::mesh
