#include "ads/PrizeWheelArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/SpinningWheel.h"
#include "platform/core/Math.h"
#include "platform/render/Sprites.h"

namespace cr {
namespace {

struct Rgba {
  float r, g, b, a;
};
constexpr Rgba kNone{0, 0, 0, 0};
constexpr Rgba kNavy{0.09f, 0.14f, 0.24f, 1};
constexpr Rgba kYellow{0.98f, 0.82f, 0.2f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};

constexpr int kWheelSize = 512;
constexpr float kCentre = kWheelSize * 0.5f;
constexpr float kOuter = 250, kRimInner = 224, kHub = 36, kHubInner = 22;  // pixels
constexpr float kLabelRadius = 168, kDigitHeight = 50, kDigitWidth = 28, kStroke = 4.8f, kDigitGap = 7;

Rgba sectorColour(int prize) {
  switch (prize) {
    case 1: return {0.22f, 0.33f, 0.55f, 1};
    case 2: return {0.13f, 0.56f, 0.6f, 1};
    case 3: return {0.33f, 0.62f, 0.28f, 1};
    case 5: return {0.9f, 0.47f, 0.16f, 1};
    case 25: return {0.82f, 0.2f, 0.27f, 1};
    default: return kYellow;  // the top prize
  }
}

float distToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
  return std::hypot(ax + dx * t - x, ay + dy * t - y);
}

// A seven-segment digit with round ends, centred on the origin, y up.
bool insideDigit(int digit, float x, float y) {
  // Segments a b c d e f g as bits 0..6.
  static constexpr std::array<uint8_t, 10> kMasks = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float x0 = -kDigitWidth * 0.5f + kStroke, x1 = -x0, y0 = -kDigitHeight * 0.5f + kStroke, y1 = -y0;
  if (digit == 1)  // one bar in the middle with a flag, not the right-hand bars of a display
    return distToSegment(x, y, 0, y0, 0, y1) <= kStroke || distToSegment(x, y, x0, y1 - 10, 0, y1) <= kStroke;
  const float seg[7][4] = {{x0, y1, x1, y1}, {x1, y1, x1, 0}, {x1, 0, x1, y0}, {x0, y0, x1, y0},
                           {x0, 0, x0, y0},  {x0, y1, x0, 0}, {x0, 0, x1, 0}};
  for (int s = 0; s < 7; ++s)
    if ((kMasks[std::size_t(digit)] >> s & 1) &&
        distToSegment(x, y, seg[s][0], seg[s][1], seg[s][2], seg[s][3]) <= kStroke)
      return true;
  return false;
}

// The number centred on the origin, y up.
bool insideNumber(int value, float x, float y) {
  const std::string text = std::to_string(value);
  const float n = float(text.size());
  const float width = n * kDigitWidth + (n - 1) * kDigitGap;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float cx = -width * 0.5f + kDigitWidth * 0.5f + float(i) * (kDigitWidth + kDigitGap);
    if (insideDigit(text[i] - '0', x - cx, y)) return true;
  }
  return false;
}

// The wheel's colour at a point, x right and y down from the top-left corner.
Rgba wheelAt(float px, float py) {
  const float dx = px - kCentre, dy = py - kCentre, d = std::hypot(dx, dy);
  if (d > kOuter) return kNone;
  // Clockwise from the top, degrees 0..360.
  float a = std::atan2(dx, -dy) * kRad2Deg;
  if (a < 0) a += 360;
  const int sector = std::min(SpinningWheel::kSectorCount - 1, int(a / float(SpinningWheel::kSectorDegrees)));
  if (d > kRimInner) {
    // Bulbs on the rim at every sector edge.
    const float edge =
        std::round(a / float(SpinningWheel::kSectorDegrees)) * float(SpinningWheel::kSectorDegrees) * kDeg2Rad;
    const float bx = std::sin(edge) * 237.f, by = -std::cos(edge) * 237.f;
    return std::hypot(dx - bx, dy - by) < 7.f ? kYellow : kNavy;
  }
  if (d < kHubInner) return kNavy;
  if (d < kHub) return kYellow;
  const float inSector = a - float(sector * SpinningWheel::kSectorDegrees);
  const float toEdge = std::min(inSector, float(SpinningWheel::kSectorDegrees) - inSector) * kDeg2Rad * d;
  if (toEdge < 1.6f) return kNavy;
  const int prize = SpinningWheel::kSectorPrizes[std::size_t(sector)];
  // The sector's own frame: u along the rim (clockwise), v outwards; numbers read upright at the top.
  const float mid = (float(sector) + 0.5f) * float(SpinningWheel::kSectorDegrees) * kDeg2Rad;
  const float u = dx * std::cos(mid) + dy * std::sin(mid);
  const float v = dx * std::sin(mid) - dy * std::cos(mid);
  if (insideNumber(prize, u, v - kLabelRadius)) return prize == 50 ? kNavy : kWhite;
  Rgba c = sectorColour(prize);
  const float shade = 0.82f + 0.18f * d / kRimInner;  // lighter towards the rim
  return {c.r * shade, c.g * shade, c.b * shade, 1};
}

Rgba pointerAt(float x, float y) {  // 96 x 128, tip at the bottom
  auto insideTriangle = [](float tx, float ty, float grow) {
    // Top edge y = 14, sides meeting at (48, 120).
    const float top = 14 - grow, tipY = 120 + grow, half = 40 + grow;
    if (ty < top || ty > tipY) return false;
    return std::fabs(tx - 48) <= half * (tipY - ty) / (tipY - top);
  };
  if (insideTriangle(x, y, 0) && std::hypot(x - 48, y - 40) > 9) return kYellow;
  if (insideTriangle(x, y, 6)) return kNavy;
  return kNone;
}

// Within a shape colours change by far less than this across a pixel (the sectors' shading).
bool same(const Rgba& a, const Rgba& b) {
  constexpr float kTolerance = 0.01f;
  return std::fabs(a.r - b.r) < kTolerance && std::fabs(a.g - b.g) < kTolerance && std::fabs(a.b - b.b) < kTolerance &&
         std::fabs(a.a - b.a) < kTolerance;
}

template <class Shade>
void paint(int w, int h, Shade shade, std::vector<uint8_t>& rgba) {
  rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const float x = float(i), y = float(j);
      // A pixel whose corners and centre agree lies inside one shape: one colour. Only edges take
      // 4x4 samples, averaged premultiplied so they stay smooth (a third of the time of sampling all).
      const Rgba c = shade(x + 0.5f, y + 0.5f);
      float r = c.r * c.a, g = c.g * c.a, b = c.b * c.a, a = c.a, n = 1;
      if (!same(c, shade(x + 0.125f, y + 0.125f)) || !same(c, shade(x + 0.875f, y + 0.125f)) ||
          !same(c, shade(x + 0.125f, y + 0.875f)) || !same(c, shade(x + 0.875f, y + 0.875f))) {
        r = g = b = a = 0, n = 16;
        for (int k = 0; k < 16; ++k) {
          const Rgba q = shade(x + (float(k % 4) + 0.5f) / 4.f, y + (float(k / 4) + 0.5f) / 4.f);
          r += q.r * q.a, g += q.g * q.a, b += q.b * q.a, a += q.a;
        }
      }
      uint8_t* p = &rgba[(std::size_t(j) * std::size_t(w) + std::size_t(i)) * 4];
      p[0] = byte(a > 0 ? r / a : 0), p[1] = byte(a > 0 ? g / a : 0), p[2] = byte(a > 0 ? b / a : 0);
      p[3] = byte(a / n);
    }
}

}  // namespace

void addPrizeWheelSprites() {
  addProceduralSprite("prize_wheel", kWheelSize, kWheelSize,
                      [](std::vector<uint8_t>& rgba) { paint(kWheelSize, kWheelSize, wheelAt, rgba); });
  addProceduralSprite("prize_wheel_pointer", 96, 128,
                      [](std::vector<uint8_t>& rgba) { paint(96, 128, pointerAt, rgba); });
}

}  // namespace cr
