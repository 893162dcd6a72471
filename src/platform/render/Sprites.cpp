/*
 * Paints the game's built-in pictures out of shape tests and hands out sprites by name. The loader
 * prefers a PNG in the sprites folder and otherwise turns to makeProceduralSprite, which looks
 * through the plain shapes, the drawings added by game code, the item pictures and the table of
 * drawings, in that order. A drawn sprite gets its size at once, but its pixels come from a stored
 * painter when it is first used. That painter runs the drawing on a temporary Painter canvas and
 * copies the result out as bytes. Added drawings sit in one map for the whole process, without a
 * lock.
 */
#include "platform/render/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "platform/render/internal/ItemSprites.h"

namespace cr {
namespace {

// Channels run from 0 to 1. Colours passed to the Painter are straight, while the same type holds
// premultiplied values inside its canvas.
struct Rgba {
  float r, g, b, a;
};
constexpr Rgba kWhite{1, 1, 1, 1};

Rgba bytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// A picture painted with shapes, each a point test in pixel coordinates (x right, y down, the
// centre of pixel (i, j) at (i + 0.5, j + 0.5)); edges are smoothed by 4x4 supersampling.
class Painter {
 public:
  // The canvas starts fully transparent, so whatever no shape covers stays see-through.
  Painter(int w, int h) : _w(w), _h(h), _px(std::size_t(w) * std::size_t(h), Rgba{0, 0, 0, 0}) {}

  // Tests the whole canvas at 16 points a pixel, whatever the size of the shape: 262,144 calls of
  // inside for a 128 x 128 picture. Later fills blend over earlier ones, so the order of calls is
  // the stacking order.
  void fill(const std::function<bool(float, float)>& inside, Rgba c) {
    for (int j = 0; j < _h; ++j)
      for (int i = 0; i < _w; ++i) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(float(i) + (float(sx) + 0.5f) / 4.f, float(j) + (float(sy) + 0.5f) / 4.f)) ++hits;
        // Coverage scales the colour's alpha: 4 hits of 16 lay the colour on at a quarter of its
        // strength.
        if (hits) over(i, j, c, float(hits) / 16.f);
      }
  }
  // Clears what the shape covers (holes such as a keyhole).
  void erase(const std::function<bool(float, float)>& inside) {
    for (int j = 0; j < _h; ++j)
      for (int i = 0; i < _w; ++i) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(float(i) + (float(sx) + 0.5f) / 4.f, float(j) + (float(sy) + 0.5f) / 4.f)) ++hits;
        Rgba& p = _px[std::size_t(j) * std::size_t(_w) + std::size_t(i)];
        // Scaling all four premultiplied channels alike thins the pixel without changing its hue:
        // 8 hits of 16 halve the alpha, and writeTo still gets the same straight colour back.
        float keep = 1.f - float(hits) / 16.f;
        p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
      }
  }
  // Replaces the pixel instead of blending. There is no bounds check, so i and j must lie inside
  // the canvas.
  void set(int i, int j, Rgba c) {
    _px[std::size_t(j) * std::size_t(_w) + std::size_t(i)] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  }

  int width() const { return _w; }
  int height() const { return _h; }
  // The picture as straight (not premultiplied) RGBA bytes, as image files hold them.
  void writeTo(std::vector<uint8_t>& rgba) const {
    rgba.resize(_px.size() * 4);
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. The clamp comes first because
    // converting an out-of-range float to uint8_t is undefined.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (std::size_t k = 0; k < _px.size(); ++k) {
      const Rgba& p = _px[k];
      float a = std::clamp(p.a, 0.f, 1.f);
      // Dividing by alpha undoes the premultiplication: white at half coverage is stored as 0.5 in
      // all four channels and written as 255, 255, 255, 128. The test for zero avoids 0 / 0 on
      // empty pixels.
      rgba[k * 4 + 0] = byte(a > 0 ? p.r / a : 0);
      rgba[k * 4 + 1] = byte(a > 0 ? p.g / a : 0);
      rgba[k * 4 + 2] = byte(a > 0 ? p.b / a : 0);
      rgba[k * 4 + 3] = byte(a);
    }
  }

 private:
  void over(int i, int j, Rgba c, float coverage) {
    Rgba& p = _px[std::size_t(j) * std::size_t(_w) + std::size_t(i)];
    float a = c.a * coverage;
    // Source-over blending. The new colour is straight and is multiplied by its alpha here, while
    // the stored pixel already is. Opaque white at coverage 0.25 over an empty pixel leaves 0.25
    // in all four channels.
    p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a), a + p.a * (1 - a)};
  }
  int _w, _h;
  std::vector<Rgba> _px;  // premultiplied
};

// Shape tests.
auto disc(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
auto ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    // Squared distances are compared with squared radii, which saves a square root for each
    // sample.
    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
auto roundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    // How far the point lies beyond the inner rectangle on this axis, zero between the corner
    // strips. With a corner at (0, 0) and r = 10, the point (1, 1) gives 9 and 9, and 162 > 100
    // puts it outside; (3, 3) gives 7 and 7, and 98 is inside.
    float qx = std::max({x0 + r - x, x - (x1 - r), 0.f});
    float qy = std::max({y0 + r - y, y - (y1 - r), 0.f});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
  };
}
// A thick line segment with round ends.
auto segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    float dx = bx - ax, dy = by - ay;
    // The point's projection on the line, as a fraction from a to b. Clamping it makes the nearest
    // point an end point beyond the ends, which rounds them. The 1e-6 floor avoids dividing by
    // zero when both ends coincide, and the shape is then a disc.
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
    float px = ax + dx * t - x, py = ay + dy * t - y;
    return px * px + py * py <= halfWidth * halfWidth;
  };
}
// Even-odd polygon test.
auto polygon(std::vector<std::array<float, 2>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // the first point.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto& a = pts[i];
      const auto& b = pts[j];
      // An edge counts when its ends lie on different sides of y and it crosses to the right of x.
      // Horizontal edges fail the first test, so the division by the height difference cannot be
      // by zero.
      if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
  };
}
// Ten points 36 degrees apart, outer and inner in turn. The first lies straight up because y grows
// downwards: centre (64, 66) with outer radius 30 starts at (64, 36).
std::vector<std::array<float, 2>> starPoints(float cx, float cy, float outer, float inner) {
  std::vector<std::array<float, 2>> p;
  for (int k = 0; k < 10; ++k) {
    float a = -kPi / 2 + float(k) * kPi / 5;
    float r = k % 2 ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

void steeringWheel(Painter& p) {  // 256 x 256
  const float c = 128;
  const Rgba rim = bytes(34, 38, 46), spoke = bytes(58, 63, 74), light = bytes(235, 238, 242);
  p.fill(ring(c, c, 94, 127), bytes(255, 255, 255, 210));  // outline for contrast on any floor
  p.fill(ring(c, c, 98, 122), rim);
  p.fill(ring(c, c, 106, 114), bytes(52, 57, 68));  // grip groove
  // Spokes to the left, right and bottom.
  p.fill(segment(c, c, c - 104, c + 8, 13), spoke);
  // Each spoke reaches about 117 from the centre including its round end, across the grip groove
  // but short of the rim's edge at 122. The hub discs come afterwards to cover the inner ends.
  p.fill(segment(c, c, c + 104, c + 8, 13), spoke);
  p.fill(segment(c, c, c, c + 104, 13), spoke);
  p.fill(disc(c, c, 42), bytes(255, 255, 255, 210));
  p.fill(disc(c, c, 38), spoke);
  p.fill(disc(c, c, 30), rim);
  p.fill(disc(c, c, 12), light);
  // The centre mark at twelve o'clock shows how far the wheel is turned.
  p.fill(roundRect(c - 9, 4, c + 9, 30, 5), bytes(250, 196, 40));
}

// A pedal: a plate with ridges; white-grey so the image colour tints it.
void pedal(Painter& p) {
  // Measures come from the canvas because several table entries share this painter at different
  // proportions.
  const float fw = float(p.width()), fh = float(p.height());
  p.fill(roundRect(2, 2, fw - 2, fh - 2, fw * 0.22f), bytes(40, 44, 52));
  p.fill(roundRect(8, 8, fw - 8, fh - 8, fw * 0.18f), bytes(236, 238, 242));
  for (int k = 0; k < 6; ++k) {
    // The ridges start at 0.2 to 0.8 of the height in steps of 0.12, so the last one ends at
    // 0.845.
    float y = fh * (0.2f + 0.12f * float(k));
    p.fill(roundRect(fw * 0.18f, y, fw * 0.82f, y + fh * 0.045f, fh * 0.02f), bytes(150, 156, 168));
  }
}

void gearLever(Painter& p, bool forward) {  // 128 x 256
  p.fill(roundRect(34, 8, 94, 248, 30), bytes(40, 44, 52, 230));
  p.fill(roundRect(56, 30, 72, 226, 8), bytes(16, 18, 22));
  // y grows downwards, so 64 is the upper position. Both positions lie 64 pixels from the pivot at
  // 128.
  const float knobY = forward ? 64 : 192;
  p.fill(segment(64, 128, 64, knobY, 9), bytes(170, 176, 188));
  p.fill(disc(64, knobY, 30), bytes(250, 250, 252));
  p.fill(disc(64, knobY, 23), forward ? bytes(70, 190, 90) : bytes(235, 80, 60));
  // An arrow on the knob: up for forward, down for backward.
  const float d = forward ? -1.f : 1.f;
  // The tip points along d. Forward puts it at y = 50 with the base at 66, and the stem below runs
  // from 61 to 76, overlapping the base so that no gap shows.
  p.fill(polygon({{64, knobY + d * 14}, {50, knobY - d * 2}, {78, knobY - d * 2}}), kWhite);
  p.fill(roundRect(59, forward ? knobY - 3 : knobY - 12, 69, forward ? knobY + 12 : knobY + 3, 2), kWhite);
}

void coin(Painter& p) {  // 128 x 128
  p.fill(disc(64, 64, 62), bytes(196, 134, 20));
  p.fill(disc(64, 64, 54), bytes(250, 200, 46));
  p.fill(ring(64, 64, 44, 48), bytes(214, 156, 28));
  // Centred two pixels low because a five-pointed star reaches 30 up but only about 24 down.
  p.fill(polygon(starPoints(64, 66, 30, 13)), bytes(214, 150, 24));
}

void lock(Painter& p) {  // 128 x 128
  p.fill(ring(64, 50, 22, 34), kWhite);
  // Clears these rows across the full width, so it has to run before the body is filled from 52
  // down. Rows 50 to 52 stay empty as the gap, and the body hides the rest of the ring.
  p.erase([](float, float y) { return y > 50 && y < 60; });  // the shackle stops above the body
  p.fill(roundRect(26, 52, 102, 118, 12), kWhite);
  p.erase(disc(64, 78, 9));
  p.erase(roundRect(60, 80, 68, 102, 3));
}

void clock(Painter& p) {  // 128 x 128
  p.fill(ring(64, 64, 48, 60), kWhite);
  p.fill(segment(64, 64, 64, 28, 5), kWhite);
  p.fill(segment(64, 64, 90, 74, 5), kWhite);
}

void check(Painter& p) {  // 128 x 128
  // Both strokes share the point (52, 96), where their round ends merge into a smooth corner.
  p.fill(segment(24, 66, 52, 96, 10), kWhite);
  p.fill(segment(52, 96, 106, 32, 10), kWhite);
}

void arrow(Painter& p) {  // 128 x 128
  p.fill(polygon({{64, 8}, {116, 64}, {84, 64}, {84, 120}, {44, 120}, {44, 64}, {12, 64}}), kWhite);
}

// The top-down view button: a car seen from above inside the frame of a map.
void viewTop(Painter& p) {  // 128 x 128
  // One test for outer and not inner leaves the middle untouched, so no erase is needed.
  p.fill([o = roundRect(14, 14, 114, 114, 16), i = roundRect(24, 24, 104, 104, 8)](
             float x, float y) { return o(x, y) && !i(x, y); },
         kWhite);
  p.fill(roundRect(48, 34, 80, 94, 10), kWhite);  // the body, nose up
  for (float wx : {42.f, 86.f})
    for (float wy : {46.f, 82.f}) p.fill(roundRect(wx - 5, wy - 8, wx + 5, wy + 8, 3), kWhite);
  // Must follow the body's fill, or the body would paint over the hole.
  p.erase(roundRect(54, 44, 74, 56, 4));  // the windscreen
}

// The free view button: an arrow circling round a point (the camera orbiting the car).
void viewFree(Painter& p) {  // 128 x 128
  // Leaves out the eighth of the ring between the upper right diagonal and three o'clock, where
  // the arrowhead goes.
  p.fill([r = ring(64, 64, 36, 48)](float x, float y) { return r(x, y) && !(x > 64 && y < 64 && x - 64 > 64 - y); },
         kWhite);
  p.fill(polygon({{94, 28}, {118, 64}, {78, 60}}), kWhite);  // the arrowhead where the ring stops
  p.fill(disc(64, 64, 14), kWhite);
}

// A video: a film camera (body and lens cone) with a play mark on its side.
void video(Painter& p) {  // 128 x 128
  p.fill(roundRect(10, 34, 88, 94, 12), kWhite);
  // The cone starts at 84, inside the body that ends at 88, so the two join without a seam.
  p.fill(polygon({{84, 64}, {118, 38}, {118, 90}}), kWhite);
  p.erase(polygon({{38, 48}, {62, 64}, {38, 80}}));
}

// A woven rug: borders of stripes around a diamond field, as a floor texture.
void rug(Painter& p) {
  const int n = p.width();  // square
  const Rgba red = bytes(150, 52, 50), cream = bytes(232, 218, 190), navy = bytes(44, 58, 96),
             gold = bytes(206, 160, 80);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Distance in pixels to the nearest side, which makes the bands below concentric squares:
      // pixel (16, 200) has edge 16 and is gold.
      int edge = std::min({i, j, n - 1 - i, n - 1 - j});
      Rgba c;
      if (edge < 14) c = navy;
      else if (edge < 20) c = gold;
      else if (edge < 34) c = red;
      else if (edge < 38) c = cream;
      else if (edge < 44) c = navy;
      else {
        float u = float(i - n / 2), v = float(j - n / 2);
        float d = std::fabs(u) + std::fabs(v);
        // Positions along the two diagonals, repeating every 28 pixels. 1400 is a multiple of 28
        // and does not shift the pattern. At u = 56, v = 14 both cells are 14, the middle of a
        // lattice cell, so the pixel is gold.
        float cell = std::fmod(std::fabs(u + v) + 1400.f, 28.f), cell2 = std::fmod(std::fabs(u - v) + 1400.f, 28.f);
        if (d < 40) c = gold;
        else if (d < 52) c = navy;
        else if (d < 58) c = cream;
        else if (cell < 2.f || cell2 < 2.f) c = bytes(176, 96, 80);
        else if (cell > 12 && cell < 16 && cell2 > 12 && cell2 < 16) c = gold;
        else c = red;
      }
      // A little weave noise so the floor does not look flat.
      float noise = float(((unsigned(i) * 73856093u) ^ (unsigned(j) * 19349663u)) & 15u) / 15.f * 0.06f - 0.03f;
      // The noise depends on the pixel's position alone, so each painting gives the same rug. It
      // shifts the three channels together by -0.03 to 0.03, and the clamp keeps them in range.
      p.set(
          i, j,
          {std::clamp(c.r + noise, 0.f, 1.f), std::clamp(c.g + noise, 0.f, 1.f), std::clamp(c.b + noise, 0.f, 1.f), 1});
    }
}

// A picture drawn in code: its size, and how to paint it.
struct Drawing {
  int width, height;
  std::function<void(Painter&)> paint;
};

const std::map<std::string, float>& shapes() {
  // The value is the corner radius given to ShapeSprite, where a negative one means half the
  // shorter side.
  static const std::map<std::string, float> m = {{"white", 0}, {"rounded", 24}, {"pill", -1}, {"circle", -1}};
  return m;
}

const std::map<std::string, Drawing>& drawings() {
  static const std::map<std::string, Drawing> m = {
      {"ring", {128, 128, [](Painter& p) { p.fill(ring(64, 64, 50, 62), kWhite); }}},
      {"coin", {128, 128, coin}},
      {"star", {128, 128, [](Painter& p) { p.fill(polygon(starPoints(64, 68, 60, 25)), kWhite); }}},
      {"lock", {128, 128, lock}},
      {"clock", {128, 128, clock}},
      {"check", {128, 128, check}},
      {"arrow", {128, 128, arrow}},
      {"play",
       {128, 128,
        [](Painter& p) {
          p.fill(polygon({{36, 18}, {112, 64}, {36, 110}}), kWhite);
        }}},
      {"view_top", {128, 128, viewTop}},
      {"view_free", {128, 128, viewFree}},
      {"video", {128, 128, video}},
      {"steering_wheel", {256, 256, steeringWheel}},
      {"pedal", {128, 192, pedal}},
      {"accelerator", {112, 224, pedal}},
      {"brake", {160, 176, pedal}},
      {"gear_lever", {128, 256, [](Painter& p) { gearLever(p, true); }}},
      {"gear_forward", {128, 256, [](Painter& p) { gearLever(p, true); }}},
      {"gear_backward", {128, 256, [](Painter& p) { gearLever(p, false); }}},
      {"rug", {512, 512, rug}},
  };
  return m;
}

std::map<std::string, ItemDrawing>& addedDrawings() {
  static std::map<std::string, ItemDrawing> m;
  return m;
}

}  // namespace

bool isProceduralSpriteName(const std::string& name) {
  // Filled by itemDrawing and then dropped, since just the yes or no matters here.
  ItemDrawing item;
  return shapes().count(name) || drawings().count(name) || itemDrawing(name, item) || addedDrawings().count(name);
}

void addProceduralSprite(const std::string& name, int width, int height,
                         std::function<void(std::vector<uint8_t>& rgba)> paint) {
  // Checks all the built-in names as well as the added ones, so an addition cannot hide a picture.
  // PNG files are not looked at: one of the same name still wins in the loader.
  if (isProceduralSpriteName(name)) return log::error("render: sprite '" + name + "' is drawn already");
  addedDrawings()[name] = ItemDrawing{width, height, std::move(paint)};
}

std::unique_ptr<Sprite> makeProceduralSprite(const std::string& name) {
  if (auto it = shapes().find(name); it != shapes().end()) {
    auto s = std::make_unique<ShapeSprite>();
    s->name = name;
    s->cornerRadius = it->second;
    return s;
  }
  ItemDrawing item;
  // Copies the entry, so moving the painter out of item below leaves the map's own intact and the
  // name can be made again.
  if (auto added = addedDrawings().find(name); added != addedDrawings().end()) item = added->second;
  // A painter found above short-circuits the call, so itemDrawing is asked only when no added
  // drawing supplied one.
  if (item.paint || itemDrawing(name, item)) {
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->width = item.width;
    s->height = item.height;
    s->paintOnFirstUse(std::move(item.paint));
    return s;
  }
  auto it = drawings().find(name);
  if (it == drawings().end()) return nullptr;
  auto s = std::make_unique<Sprite>();
  s->name = name;
  s->width = it->second.width;
  s->height = it->second.height;
  // Painting takes milliseconds per picture: it waits until the picture is first drawn.
  s->paintOnFirstUse([w = s->width, h = s->height, paint = it->second.paint](std::vector<uint8_t>& rgba) {
    // The float canvas takes 16 bytes a pixel, 4 MiB for the 512 x 512 rug, and is freed as soon
    // as the bytes are written.
    Painter p(w, h);
    paint(p);
    p.writeTo(rgba);
  });
  return s;
}

void installSpriteLoader(AssetStore& store, ImageDecoder decoder, ImageSizeReader size) {
  store.setLoader(Sprite::kAssetKind,
                  [decoder, size](AssetStore& st, const std::string& name) -> std::unique_ptr<Asset> {
                    // Names come from scene files: keep them inside the sprites folder.
                    const bool plainName = !name.empty() && name.find('/') == std::string::npos &&
                                           name.find('\\') == std::string::npos && name != "." && name != "..";
                    std::string path = st.contentDir() + "/sprites/" + name + ".png";
                    // With an error code, exists reports a failed lookup as false instead of
                    // throwing.
                    std::error_code ec;
                    if (plainName && decoder && std::filesystem::exists(path, ec)) {
                      // Captures copies because the deferred painter below keeps this function
                      // after the loader has returned.
                      auto unreadable = [name, path](const std::string& error) {
                        log::error("render: sprite '" + name + "' (" + path +
                                   ") cannot be read: " + (error.empty() ? "bad image" : error) + "; drawn blank");
                      };
                      auto s = std::make_unique<Sprite>();
                      std::string error;
                      // A usable size from the header lets decoding wait. Without a size reader,
                      // or when it fails, the file is decoded right away further down.
                      if (size && size(path, s->width, s->height, error) && s->width > 0 && s->height > 0) {
                        // The sprite lives in the store as long as its painter: it may set its own size.
                        Sprite* self = s.get();
                        s->paintOnFirstUse([decoder, path, self, unreadable](std::vector<uint8_t>& rgba) {
                          int w = 0, h = 0;
                          std::string why;
                          // The sprite has already been handed out with the header's size, so the
                          // decoded picture must match it and hold exactly four bytes a pixel.
                          if (!decoder(path, w, h, rgba, why) || w != self->width || h != self->height ||
                              rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
                            unreadable(why.empty() && w > 0 ? "the file changed while the game ran" : why);
                            // Drops the bytes and the size together, so the two cannot disagree.
                            rgba.clear();
                            self->width = self->height = 0;
                          }
                        });
                        return s;
                      }
                      if (!decoder(path, s->width, s->height, s->rgba, error) || s->width <= 0 || s->height <= 0 ||
                          s->rgba.size() != std::size_t(s->width) * std::size_t(s->height) * 4) {
                        unreadable(error);
                        // A new sprite discards whatever the failed decode left behind. Returning
                        // it instead of null lets the scene load with a blank picture.
                        s = std::make_unique<Sprite>();
                      }
                      return s;
                    }
                    // Reached when the name is not plain, no decoder is set or no file exists. An
                    // unknown name gives nullptr.
                    return makeProceduralSprite(name);
                  });
}

}  // namespace cr
