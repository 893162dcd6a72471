#pragma once
// Places the glyphs of a text label inside its rectangle: tags (TextMarkup.h), line breaks,
// optional word wrap, horizontal and vertical alignment. Font-independent: the font answers the
// measures through GlyphMetrics, so the same layout serves the GL renderer and headless measuring.
#include <vector>

#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/TextMarkup.h"

namespace cr {

// Pixel measures of a font at a given size.
class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  virtual float advance(char32_t codepoint, float sizePx) = 0;
  virtual float ascender(float sizePx) = 0;    // above the baseline, positive
  virtual float descender(float sizePx) = 0;   // below the baseline, positive
  virtual float lineHeight(float sizePx) = 0;  // baseline to baseline
};

// A stand-in font for measuring without one: every glyph 0.55 em wide.
class ApproximateGlyphMetrics final : public GlyphMetrics {
 public:
  float advance(char32_t c, float sizePx) override { return c == U' ' ? sizePx * 0.3f : sizePx * 0.55f; }
  float ascender(float sizePx) override { return sizePx * 0.8f; }
  float descender(float sizePx) override { return sizePx * 0.2f; }
  float lineHeight(float sizePx) override { return sizePx * 1.2f; }
};

struct PlacedGlyph {
  char32_t codepoint = 0;  // 0 for a sprite
  int sprite = -1;
  float x = 0;          // pen position, pixels
  float baselineY = 0;  // pixels, y down; the vertical offset is already applied
  float sizePx = 0;
  RColor color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // visible ones only: spaces and breaks take room but are not listed
  float width = 0;                  // widest line
  float height = 0;                 // all lines
  int lines = 0;
};

TextLayout layoutText(const UiText& label, GlyphMetrics& metrics);
// Unwrapped size of a label's text, as the layout would place it.
RVec2 measureText(const std::string& text, float fontSizePx, GlyphMetrics& metrics);

}  // namespace cr
