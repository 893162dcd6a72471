/*
 * Turns an item name into a picture size and a paint function that rasterises the picture on
 * demand. Shapes are closures that say whether a point is covered, and a Canvas fills them in call
 * order, so later fills lie over earlier ones. itemDrawing parses the name, picks a drawing
 * routine and binds the item number to it. Nothing is painted until the returned function runs; it
 * then builds a fresh Canvas, draws and converts the pixels to bytes.
 */
#include "platform/render/internal/ItemSprites.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/Math.h"

namespace cr {
namespace {

// Serves two roles: the straight colour handed to fill, and the premultiplied pixel stored in a
// Canvas.
struct Paint {
  float r, g, b, a;
};
Paint rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
// Scales the colour and keeps alpha, so a k below 1 darkens without making the paint more
// transparent.
Paint shade(Paint c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

using Shape = std::function<bool(float x, float y)>;

// Pixel coordinates x right, y down; edges smoothed by 4x4 samples a pixel. Premultiplied inside.
class Canvas {
 public:
  Canvas(int w, int h) : _w(w), _h(h), _px(std::size_t(w) * std::size_t(h), Paint{0, 0, 0, 0}) {}
  void fill(const Shape& inside, Paint c) {
    for (int j = 0; j < _h; ++j)
      for (int i = 0; i < _w; ++i) {
        int hits = 0;
        // Sample s sits at column s % 4 and row s / 4 of the pixel: s = 6 tests x + 0.625, y +
        // 0.375.
        for (int s = 0; s < 16; ++s)
          if (inside(float(i) + (float(s % 4) + 0.5f) / 4.f, float(j) + (float(s / 4) + 0.5f) / 4.f)) ++hits;
        if (!hits) continue;
        Paint& p = _px[std::size_t(j) * std::size_t(_w) + std::size_t(i)];
        // Coverage scales alpha: 8 hits of 16 with an opaque colour give a = 0.5.
        const float a = c.a * float(hits) / 16.f;
        // Source-over blending: the new colour is multiplied by a here, while the stored pixel is
        // premultiplied already and only fades by 1 - a. Half-covered white over an empty pixel
        // stores 0.5 in all four channels, which writeTo turns back into white at half alpha.
        p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a), a + p.a * (1 - a)};
      }
  }
  float w() const { return float(_w); }
  float h() const { return float(_h); }
  void writeTo(std::vector<uint8_t>& rgba) const {
    rgba.resize(_px.size() * 4);
    // Adding 0.5 before the cast rounds to nearest, so 0.5 becomes 128; the clamp keeps the cast
    // within a byte.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (std::size_t k = 0; k < _px.size(); ++k) {
      const Paint& p = _px[k];
      const float a = std::clamp(p.a, 0.f, 1.f);
      // Dividing by alpha undoes the premultiplication; an untouched pixel has no alpha and writes
      // zeros instead of dividing by it.
      rgba[k * 4 + 0] = byte(a > 0 ? p.r / a : 0);
      rgba[k * 4 + 1] = byte(a > 0 ? p.g / a : 0);
      rgba[k * 4 + 2] = byte(a > 0 ? p.b / a : 0);
      rgba[k * 4 + 3] = byte(a);
    }
  }

 private:
  int _w, _h;
  std::vector<Paint> _px;
};

Shape disc(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    // Squared distances are compared with squared radii, which needs no root.
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
Shape box(float x0, float y0, float x1, float y1, float r = 0) {
  return [=](float x, float y) {
    // qx and qy measure how far the point lies beyond the rectangle inset by r, and are zero
    // inside it. Only near a corner are both positive, and there the circle test cuts: in a 10 x
    // 10 box with r = 3, the point (0.5, 0.5) gives 2.5 and 2.5, and 12.5 > 9 leaves it out.
    const float qx = std::max({x0 + r - x, x - (x1 - r), 0.f}), qy = std::max({y0 + r - y, y - (y1 - r), 0.f});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
  };
}
Shape line(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest point along the segment, 0 at a and 1 at b. The clamp gives round ends, and
    // the floor on the divisor turns a segment of no length into a disc around a.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
    const float px = ax + dx * t - x, py = ay + dy * t - y;
    return px * px + py * py <= halfWidth * halfWidth;
  };
}
Shape poly(std::vector<std::array<float, 2>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    // Even-odd rule: each edge crossed by a ray towards +x flips the result. The first test passes
    // only if the edge's ends lie on different sides of y, so the division below never meets a
    // horizontal edge.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
      if ((pts[i][1] > y) != (pts[j][1] > y) &&
          x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
        in = !in;
    return in;
  };
}
// A regular polygon (or a star when inner > 0) of n points around (cx, cy), first point up.
Shape ngon(float cx, float cy, float outer, int n, float inner = 0, float turn = 0) {
  std::vector<std::array<float, 2>> p;
  // A star alternates outer and inner corners, so five points take ten vertices, 36 degrees apart.
  const int k = inner > 0 ? 2 * n : n;
  for (int i = 0; i < k; ++i) {
    // With y pointing down, -kPi / 2 is straight up and growing angles run clockwise, so a
    // positive turn is clockwise too.
    const float a = -kPi / 2 + turn + float(i) * 2 * kPi / float(k);
    const float r = inner > 0 && i % 2 ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return poly(std::move(p));
}
Shape minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

// One colour per item of the three seven-item kinds, in list order.
const std::array<Paint, 7> kItemColors{rgb(46, 50, 60),    rgb(196, 42, 38), rgb(40, 96, 200), rgb(150, 96, 52),
                                       rgb(236, 236, 240), rgb(36, 156, 80), rgb(228, 176, 36)};

// v must be 0 to 6, as it indexes kItemColors directly; numberAfter ensures that for names. The
// fills run from rim to spokes to hub, and the hub covers the point where the spokes meet.
void steeringWheel(Canvas& c, int v) {  // 256 x 256
  const float m = 128;
  const Paint rim = kItemColors[std::size_t(v)], dark = rgb(30, 33, 40),
              spoke = v == 4 ? rgb(150, 154, 164) : shade(rim, 0.8f);
  c.fill(ring(m, m, 92, 127), rgb(255, 255, 255, 210));  // outline: visible on any floor
  c.fill(ring(m, m, 97, 122), rim);
  c.fill(ring(m, m, 106, 113), shade(rim, 0.7f));  // grip groove
  // Degrees run clockwise from twelve o'clock: 90 points right and 180 down. The spoke's centre
  // line stops at radius 104, past the rim's inner edge at 97, so no gap shows.
  auto spokeTo = [&](float deg, float half) {
    const float a = deg * kDeg2Rad;
    c.fill(line(m, m, m + std::sin(a) * 104, m - std::cos(a) * 104, half), spoke);
  };
  switch (v) {
    case 0:
      for (float d : {90.f, 270.f, 180.f}) spokeTo(d, 13);
      break;
    case 1:
      for (float d : {90.f, 270.f}) spokeTo(d, 20);
      break;
    case 2:
      for (float d : {45.f, 135.f, 225.f, 315.f}) spokeTo(d, 10);
      break;
    case 3:
      for (float d : {120.f, 240.f, 180.f}) spokeTo(d, 11);
      break;
    case 4:
      // The hole test captures by reference, which works because fill has finished with the shape
      // before this statement ends.
      c.fill(minus(disc(m, m, 100),
                   [&](float x, float y) {  // a dished wheel with four holes
                     for (float d : {45.f, 135.f, 225.f, 315.f})
                       if (disc(m + std::sin(d * kDeg2Rad) * 66, m - std::cos(d * kDeg2Rad) * 66, 20)(x, y))
                         return true;
                     return false;
                   }),
             spoke);
      break;
    case 5:
      // The shift of 36 puts one spoke straight down (144 + 36 = 180) and leaves the top free for
      // the mark.
      for (float d : {0.f, 72.f, 144.f, 216.f, 288.f}) spokeTo(d + 36, 8);
      break;
    default:
      for (float d : {80.f, 100.f, 260.f, 280.f}) spokeTo(d, 6);
      spokeTo(180, 7);
      break;
  }
  c.fill(disc(m, m, 42), rgb(255, 255, 255, 210));
  c.fill(disc(m, m, 37), dark);
  // Item 0's own colour is close to the dark disc beneath, so it takes a lighter grey to stand
  // out.
  c.fill(disc(m, m, 28), v == 0 ? rgb(58, 63, 74) : rim);
  c.fill(ngon(m, m, 12, 5, 5), rgb(240, 240, 244));
  // The mark at twelve o'clock shows how far the wheel is turned.
  c.fill(box(m - 9, 4, m + 9, 30, 5), v == 6 ? rgb(210, 40, 40) : rgb(250, 196, 40));
}

// A pedal plate in the item's frame colour; the accelerator's face is green, the brake's red.
void pedal(Canvas& c, int v, bool accelerator) {
  // Sizes are mostly shares of the canvas, so the tall accelerator and the squarer brake share
  // this code.
  const float w = c.w(), h = c.h();
  const Paint frame = kItemColors[std::size_t(v)];
  const Paint face = accelerator ? rgb(128, 214, 122) : rgb(238, 116, 104), groove = shade(face, 0.62f);
  c.fill(box(1, 1, w - 1, h - 1, w * 0.22f), rgb(255, 255, 255, 200));
  c.fill(box(4, 4, w - 4, h - 4, w * 0.2f), frame);
  const float x0 = w * 0.14f, y0 = h * 0.1f, x1 = w * 0.86f, y1 = h * 0.9f;
  c.fill(box(x0, y0, x1, y1, w * 0.12f), face);
  const Shape inside = box(x0 + 6, y0 + 6, x1 - 6, y1 - 6, w * 0.08f);
  // Clips a pattern to the inset face. inside is tested first, so s sees only points at least 6
  // pixels past x0 and y0, where the fmod arguments below are positive and the stripes keep an
  // even pitch.
  auto pattern = [&](Shape s) { c.fill([&](float x, float y) { return inside(x, y) && s(x, y); }, groove); };
  const float cell = w * 0.16f;
  switch (v) {
    case 0: pattern([&](float, float y) { return std::fmod(y - y0, cell) < cell * 0.35f; }); break;
    case 1:
      pattern([&](float x, float y) {
        // u and q are offsets from the centre of the cell; the limit of 0.08 cell² is a dot of
        // about 0.28 cell radius, or 5 pixels on a 112-wide pedal.
        const float u = std::fmod(x - x0, cell) - cell / 2, q = std::fmod(y - y0, cell) - cell / 2;
        return u * u + q * q < cell * cell * 0.08f;
      });
      break;
    case 2: pattern([&](float x, float y) { return std::fmod(x + y, cell * 1.2f) < cell * 0.4f; }); break;
    case 3: pattern([&](float x, float) { return std::fmod(x - x0, cell) < cell * 0.35f; }); break;
    case 4:
      // The distance from the middle column is added to y, which bends level stripes into V shapes
      // with the point at the bottom.
      pattern([&](float x, float y) { return std::fmod(y + std::fabs(x - w / 2) * 0.8f, cell * 1.3f) < cell * 0.45f; });
      break;
    case 5:
      pattern([&](float x, float y) {  // drilled: large holes in a staggered grid
        // Odd rows shift by half a cell, so their holes sit between those of the rows above and
        // below.
        const float row = std::floor((y - y0) / cell);
        const float u = std::fmod(x - x0 + (int(row) % 2 ? cell / 2 : 0), cell) - cell / 2;
        const float q = std::fmod(y - y0, cell) - cell / 2;
        return u * u + q * q < cell * cell * 0.14f;
      });
      break;
    default:
      pattern([&](float x, float y) {
        return (int(std::floor((x - x0) / cell)) + int(std::floor((y - y0) / cell))) % 2 == 0;
      });
      break;
  }
}

// The lever in its slot; the knob's shape and colour are the item's, the centre shows the way:
// green with an up arrow forward, red with a down arrow backward.
void gearLever(Canvas& c, int v, bool forward) {  // 128 x 256
  c.fill(box(34, 8, 94, 248, 30), rgb(40, 44, 52, 230));
  c.fill(box(56, 30, 72, 226, 8), rgb(16, 18, 22));
  // The slot's middle is at 128; the knob sits 64 pixels above it for forward and below it for
  // backward, and the shaft joins the two.
  const float ky = forward ? 64 : 192;
  c.fill(line(64, 128, 64, ky, 9), rgb(170, 176, 188));
  const Paint knob = kItemColors[std::size_t(v)], edge = rgb(250, 250, 252);
  // Knob shapes are laid down twice, first in near-white and then smaller in the item's colour,
  // which leaves a light border.
  switch (v) {
    case 0:
      c.fill(disc(64, ky, 31), edge);
      c.fill(disc(64, ky, 26), knob);
      break;
    case 1:
      c.fill(box(30, ky - 32, 98, ky + 32, 8), edge);
      c.fill(box(35, ky - 27, 93, ky + 27, 6), knob);
      break;
    case 2:
      c.fill(box(40, ky - 40, 88, ky + 40, 24), edge);
      c.fill(box(45, ky - 35, 83, ky + 35, 19), knob);
      break;
    case 3:
      // The turn of 30 degrees gives the hexagon a flat top instead of a point.
      c.fill(ngon(64, ky, 36, 6, 0, kPi / 6), edge);
      c.fill(ngon(64, ky, 30, 6, 0, kPi / 6), knob);
      break;
    case 4:
      c.fill(box(8, ky - 18, 120, ky + 18, 18), edge);
      c.fill(box(13, ky - 13, 115, ky + 13, 13), knob);
      c.fill(disc(64, ky, 26), edge);
      c.fill(disc(64, ky, 22), knob);
      break;
    case 5:
      c.fill(disc(64, ky, 34), edge);
      c.fill(disc(64, ky, 29), knob);
      c.fill(ring(64, ky, 20, 24), shade(knob, 0.7f));
      break;
    default:
      c.fill(ngon(64, ky, 38, 4), edge);
      c.fill(ngon(64, ky, 32, 4), knob);
      break;
  }
  c.fill(disc(64, ky, 17), forward ? rgb(70, 190, 90) : rgb(235, 80, 60));
  // d flips the arrow about the knob: forward has its tip at y = 52 and base at 65, backward its
  // tip at 204 and base at 191.
  const float d = forward ? -1.f : 1.f;
  c.fill(poly({{64, ky + d * 12}, {53, ky - d * 1}, {75, ky - d * 1}}), rgb(255, 255, 255));
  // The stem overlaps the arrowhead's base by 3 pixels, so no seam appears between them.
  c.fill(box(60, forward ? ky - 2 : ky - 10, 68, forward ? ky + 10 : ky + 2, 2), rgb(255, 255, 255));
}

// Stickers: twelve motifs on three backings (round, rounded square, shield) in twelve colours.
const std::array<Paint, 12> kStickerColors{rgb(220, 40, 36),  rgb(245, 140, 20), rgb(240, 205, 30), rgb(120, 196, 40),
                                           rgb(30, 160, 80),  rgb(20, 170, 170), rgb(40, 120, 220), rgb(40, 56, 160),
                                           rgb(130, 60, 200), rgb(210, 60, 160), rgb(30, 30, 36),   rgb(150, 100, 60)};

// Returns the motif in the sticker's 128 x 128 pixel space; 11 and anything unlisted give the
// seven.
Shape motif(int m) {
  const float c = 64;
  switch (m) {
    case 0: return ngon(c, c + 3, 40, 5, 17);  // star
    case 1:
      return [c](float x, float y) {  // heart
        // Coordinates for the curve (u² + v² - 1)³ = u²v³, at 38 pixels a unit. v points up so the
        // lobes are on top, and the 0.25 lowers the curve's origin to y = 73.5.
        const float u = (x - c) / 38, v = (c - y) / 38 + 0.25f;
        const float q = u * u + v * v - 1;
        return q * q * q - u * u * v * v * v <= 0;
      };
    case 2: return poly({{72, 18}, {38, 70}, {60, 70}, {50, 110}, {90, 52}, {67, 52}});  // lightning
    case 3:
      return [c](float x, float y) {  // flame
        return disc(c, 80, 26)(x, y) ||
               poly({{38, 80}, {46, 40}, {58, 58}, {64, 16}, {76, 54}, {84, 36}, {90, 80}})(x, y);
      };
    case 4:
      return [](float x, float y) {  // chequered flag
        // The range check comes first, so the casts below only truncate non-negative values. The
        // 68-pixel square holds four cells of 17 each way.
        if (x < 30 || x > 98 || y < 30 || y > 98) return false;
        return (int((x - 30) / 17) + int((y - 30) / 17)) % 2 == 0;
      };
    case 5: return [c](float x, float y) { return ring(c, c, 30, 42)(x, y) || disc(c, c, 16)(x, y); };  // target
    case 6: return poly({{28, 92}, {24, 42}, {46, 64}, {64, 30}, {82, 64}, {104, 42}, {100, 92}});      // crown
    case 7: return ngon(c, c, 44, 4);                                                                   // diamond
    case 8:
      return [](float x, float y) {  // paw
        return disc(64, 78, 20)(x, y) || disc(38, 56, 10)(x, y) || disc(54, 40, 10)(x, y) || disc(74, 40, 10)(x, y) ||
               disc(90, 56, 10)(x, y);
      };
    case 9: return minus(disc(c, c, 40), disc(c + 18, c - 10, 34));  // crescent moon
    case 10:
      return [](float x, float y) {  // chevrons
        return line(36, 58, 64, 34, 8)(x, y) || line(64, 34, 92, 58, 8)(x, y) || line(36, 90, 64, 66, 8)(x, y) ||
               line(64, 66, 92, 90, 8)(x, y);
      };
    default:
      return [](float x, float y) {  // racing number 7
        return line(40, 34, 88, 34, 9)(x, y) || line(88, 34, 56, 98, 9)(x, y);
      };
  }
}

void sticker(Canvas& c, int n) {  // 128 x 128
  const int m = n % 12, backing = n / 12;
  // Since 5 shares no factor with 12, the twelve motifs of one backing get twelve different inks.
  // The rim is six places further on, so it never equals the ink: n = 17 gives m = 5, backing = 1,
  // ink 8 and rim 2.
  const Paint ink = kStickerColors[std::size_t((m * 5 + backing * 7) % 12)];
  const Paint rim = kStickerColors[std::size_t((m * 5 + backing * 7 + 6) % 12)];
  Shape outer, inner;
  if (backing == 0) {
    outer = disc(64, 64, 62), inner = disc(64, 64, 54);
  } else if (backing == 1) {
    outer = box(3, 3, 125, 125, 22), inner = box(11, 11, 117, 117, 16);
  } else {
    outer = poly({{64, 2}, {124, 20}, {116, 84}, {64, 126}, {12, 84}, {4, 20}});
    inner = poly({{64, 11}, {115, 26}, {108, 80}, {64, 116}, {20, 80}, {13, 26}});
  }
  c.fill(outer, rim);
  c.fill(inner, rgb(250, 248, 240));
  c.fill(motif(m), ink);
}

// Succeeds only if everything after the prefix is one number below count, so "brake_7" and
// "brake_3x" both fail. n may be overwritten even when the result is false.
bool numberAfter(const std::string& name, const std::string& prefix, int count, int& n) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const char* b = name.data() + prefix.size();
  const char* e = name.data() + name.size();
  auto [end, ec] = std::from_chars(b, e, n);
  // A leading zero is refused unless the value is zero: "brake_3" matches, "brake_03" does not.
  return ec == std::errc() && end == e && n >= 0 && n < count && (n == 0 || *b != '0');
}

}  // namespace

// On false, out is left as it was.
bool itemDrawing(const std::string& name, ItemDrawing& out) {
  int n = 0;
  std::function<void(Canvas&)> draw;
  if (numberAfter(name, "steering_wheel_", 7, n))
    out.width = 256, out.height = 256, draw = [n](Canvas& c) { steeringWheel(c, n); };
  else if (numberAfter(name, "accelerator_", 7, n))
    out.width = 112, out.height = 224, draw = [n](Canvas& c) { pedal(c, n, true); };
  else if (numberAfter(name, "brake_", 7, n))
    out.width = 160, out.height = 176, draw = [n](Canvas& c) { pedal(c, n, false); };
  else if (numberAfter(name, "gear_forward_", 7, n))
    out.width = 128, out.height = 256, draw = [n](Canvas& c) { gearLever(c, n, true); };
  else if (numberAfter(name, "gear_backward_", 7, n))
    out.width = 128, out.height = 256, draw = [n](Canvas& c) { gearLever(c, n, false); };
  else if (numberAfter(name, "sticker_", 36, n))
    out.width = 128, out.height = 128, draw = [n](Canvas& c) { sticker(c, n); };
  else return false;
  // Size and draw are captured by value, so the function can outlive both this call and out, and
  // each run starts from an empty canvas.
  out.paint = [w = out.width, h = out.height, draw](std::vector<uint8_t>& rgba) {
    Canvas c(w, h);
    draw(c);
    c.writeTo(rgba);
  };
  return true;
}

}  // namespace cr
