#include "platform/gfx/internal/DrawBatching.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace cr {

bool isBlended(const DrawItem& item) {
  return item.material.transparent || resolveMaterial(item.material).albedoLinear.a < 0.999f;
}

bool isMirrored(const RMat4& m) {
  RVec3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, y{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
      z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
  return dot(cross(x, y), z) < 0;
}

RVec3 cameraPosition(const RMat4& view) {
  RMat4 inv = inverse(view);
  return {inv.at(0, 3), inv.at(1, 3), inv.at(2, 3)};
}

bool outsideClipVolume(const RMat4& toClip, const mesh::Bounds& b) {
  // Corners as the clip position of the min corner plus the box's edges mapped to clip space.
  const RVec3 size = b.max - b.min;
  float base[4], ex[4], ey[4], ez[4];
  for (int r = 0; r < 4; ++r) {
    base[r] = toClip.at(r, 0) * b.min.x + toClip.at(r, 1) * b.min.y + toClip.at(r, 2) * b.min.z + toClip.at(r, 3);
    ex[r] = toClip.at(r, 0) * size.x;
    ey[r] = toClip.at(r, 1) * size.y;
    ez[r] = toClip.at(r, 2) * size.z;
  }
  // Per plane, how many corners are beyond it: x > w, x < -w, y > w, y < -w, z > w, z < -w.
  int beyond[6] = {};
  for (int i = 0; i < 8; ++i) {
    float c[4];
    for (int r = 0; r < 4; ++r)
      c[r] = base[r] + ((i & 1) ? ex[r] : 0.0f) + ((i & 2) ? ey[r] : 0.0f) + ((i & 4) ? ez[r] : 0.0f);
    for (int a = 0; a < 3; ++a) {
      const float margin = 1e-4f * (std::fabs(c[a]) + std::fabs(c[3])) + 1e-6f;
      if (c[a] - c[3] > margin) ++beyond[2 * a];
      if (-c[a] - c[3] > margin) ++beyond[2 * a + 1];
    }
  }
  return std::any_of(std::begin(beyond), std::end(beyond), [](int n) { return n == 8; });
}

bool shadowMayReachView(const RMat4& viewProj, const mesh::Bounds& b, RVec3 sweep, const mesh::Bounds& receivers,
                        float pad) {
  const RVec3 far0 = b.min + sweep, far1 = b.max + sweep;
  const mesh::Bounds reach{{std::max(std::min(b.min.x, far0.x), receivers.min.x) - pad,
                            std::max(std::min(b.min.y, far0.y), receivers.min.y) - pad,
                            std::max(std::min(b.min.z, far0.z), receivers.min.z) - pad},
                           {std::min(std::max(b.max.x, far1.x), receivers.max.x) + pad,
                            std::min(std::max(b.max.y, far1.y), receivers.max.y) + pad,
                            std::min(std::max(b.max.z, far1.z), receivers.max.z) + pad}};
  if (reach.min.x > reach.max.x || reach.min.y > reach.max.y || reach.min.z > reach.max.z) return false;
  return !outsideClipVolume(viewProj, reach);
}

void keepItems(std::vector<DrawBatch>& batches, const std::function<bool(std::uint32_t)>& keep) {
  for (DrawBatch& b : batches)
    b.items.erase(std::remove_if(b.items.begin(), b.items.end(), [&](std::uint32_t i) { return !keep(i); }),
                  b.items.end());
}

DrawBatches buildDrawBatches(const std::vector<DrawItem>& items, RVec3 eye,
                             const std::function<bool(MeshHandle)>& meshExists) {
  DrawBatches out;
  std::map<std::tuple<std::uint32_t, std::uint32_t, bool>, std::size_t> opaqueGroups;  // mesh, texture, mirrored
  std::map<std::uint32_t, std::size_t> shadowGroups;                                   // mesh
  std::vector<std::pair<float, std::uint32_t>> blended;

  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (!it.mesh.valid() || !meshExists(it.mesh)) {
      ++out.skipped;
      continue;
    }
    if (isBlended(it)) {
      RVec3 d = RVec3{it.model.at(0, 3), it.model.at(1, 3), it.model.at(2, 3)} - eye;
      blended.push_back({dot(d, d), i});
    } else {
      // Static or moving alike: every instance carries its own transform and material values, and
      // the instance buffer is written anew each frame, so a moving prop costs nothing extra in a
      // group. Opaque draws are depth tested, so the grouping does not change what is seen.
      const bool mirrored = isMirrored(it.model);
      auto key = std::make_tuple(it.mesh.id, it.material.texture.id, mirrored);
      auto [pos, added] = opaqueGroups.try_emplace(key, out.opaque.size());
      if (added) out.opaque.push_back({it.mesh, it.material.texture, mirrored, {}});
      out.opaque[pos->second].items.push_back(i);
    }

    if (it.castsShadow) {
      // Depth only, faces not culled: the mesh alone decides the group.
      auto [pos, added] = shadowGroups.try_emplace(it.mesh.id, out.shadow.size());
      if (added) out.shadow.push_back({it.mesh, {}, false, {}});
      out.shadow[pos->second].items.push_back(i);
    }
  }
  // Far to near; equal distances keep submission order so overlapping panes do not flicker.
  std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [dist, i] : blended)
    out.blended.push_back({items[i].mesh, items[i].material.texture, isMirrored(items[i].model), {i}});
  return out;
}

namespace {

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool isEmpty(const UiRect& r) { return !(r.w > 0) || !(r.h > 0); }

// How far back a piece looks for a draw to join, and how many piece rectangles it may test on
// the way: a bound on the work per piece; past it the piece simply starts a new draw.
constexpr std::size_t kLookBackDraws = 48;
constexpr int kRectTests = 512;

}  // namespace

void UiBatcher::clear() {
  for (std::size_t i = 0; i < _used; ++i) _draws[i].rects.clear();
  _used = 0;
}

bool UiBatcher::blocked(const Draw& draw, const UiRect& bounds, int& budget) const {
  if (isEmpty(draw.bounds) || !overlaps(draw.bounds, bounds)) return false;
  for (const UiRect& r : draw.rects) {
    if (--budget < 0 || overlaps(r, bounds)) return true;
  }
  return false;
}

std::uint32_t UiBatcher::add(std::uint32_t state, const UiRect& bounds) {
  const bool empty = isEmpty(bounds);
  std::size_t target = _used;  // none yet
  int budget = kRectTests;
  for (std::size_t back = 0; back < _used && back < kLookBackDraws; ++back) {
    const std::size_t d = _used - 1 - back;
    if (_draws[d].state == state) {
      target = d;
      break;
    }
    if (!empty && blocked(_draws[d], bounds, budget)) break;
  }
  if (target == _used) {
    if (_used == _draws.size()) _draws.emplace_back();
    Draw& fresh = _draws[_used++];
    fresh.state = state;
    fresh.bounds = {};
  }
  Draw& d = _draws[target];
  if (!empty) {
    if (d.rects.empty()) {
      d.bounds = bounds;
    } else {
      const float x0 = std::min(d.bounds.x, bounds.x), y0 = std::min(d.bounds.y, bounds.y);
      const float x1 = std::max(d.bounds.x + d.bounds.w, bounds.x + bounds.w);
      const float y1 = std::max(d.bounds.y + d.bounds.h, bounds.y + bounds.h);
      d.bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    d.rects.push_back(bounds);
  }
  return std::uint32_t(target);
}

}  // namespace cr
