/*
 * Flattens a label's markup into one list of items, a character or sprite each, and lays it out in
 * passes over that list. layoutText may first shrink the items, then cuts the list into lines,
 * measures each line and walks a pen along it to emit glyphs. Lines are index ranges into the
 * list, so its order and length must stay fixed once cutting starts. measureText runs the same
 * passes and keeps just the totals.
 */
#include "platform/gfx/internal/TextLayout.h"

#include <algorithm>

namespace cr {
namespace {

struct Item {
  char32_t cp = 0;
  int sprite = -1;
  float sizePx = 0;
  float voffsetPx = 0;
  RColor color;
  float advance = 0;
};

bool isSpace(const Item& it) { return it.sprite < 0 && (it.cp == U' ' || it.cp == U'\t'); }
bool isBreak(const Item& it) { return it.sprite < 0 && it.cp == U'\n'; }

// The range is half-open. A line break, or the space a line was wrapped at, falls between two
// ranges and belongs to neither.
struct Line {
  std::size_t begin = 0, end = 0;  // item range
};

}  // namespace

TextLayout layoutText(const UiText& label, GlyphMetrics& metrics) {
  const float base = label.fontSizePx > 0 ? label.fontSizePx : 1.0f;
  std::vector<Item> items;
  for (const TextRun& run : parseMarkup(label.text, base)) {
    RColor color = label.color;
    // A tag's alpha is multiplied by the label's, so fading the label fades tagged text too: 0.5
    // in a label of 0.5 gives 0.25.
    if (run.color && !label.plainColor)
      color = {run.color->r, run.color->g, run.color->b, run.color->a * label.color.a};
    const float voff = run.voffsetEm * run.sizePx;
    if (run.sprite >= 0) {
      items.push_back({0, run.sprite, run.sizePx, voff, color, run.sizePx});
      continue;
    }
    for (char32_t cp : decodeUtf8(run.text)) {
      // Dropping the carriage return makes "\r\n" a single break.
      if (cp == U'\r') continue;
      float adv = cp == U'\n' ? 0 : metrics.advance(cp == U'\t' ? U' ' : cp, run.sizePx);
      items.push_back({cp, -1, run.sizePx, voff, color, adv});
    }
  }

  bool wrap = label.wrap;
  // Shrinking replaces wrapping. One factor scales every item, so mixed sizes keep their
  // proportions: a widest line of 125 in a rectangle of 100 gives 0.8. Advances are scaled, not
  // measured again.
  if (label.shrinkToFit && label.rect.w > 0) {
    wrap = false;
    float widest = 0, line = 0;
    for (const Item& it : items) {
      line = isBreak(it) ? 0 : line + it.advance;
      widest = std::max(widest, line);
    }
    if (widest > label.rect.w) {
      const float k = label.rect.w / widest;
      for (Item& it : items) {
        it.sizePx *= k;
        it.voffsetPx *= k;
        it.advance *= k;
      }
    }
  }

  // Break into lines: at "\n" always, and with wrap at the last space that keeps the line inside
  // the rectangle (a single word wider than the rectangle is broken between letters).
  std::vector<Line> lines;
  std::size_t lineStart = 0;
  std::ptrdiff_t lastSpace = -1;
  float x = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (isBreak(it)) {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      lastSpace = -1;
      x = 0;
      continue;
    }
    // Spaces may run past the edge without starting a new line. Requiring i > lineStart leaves at
    // least one item on each wrapped line, even when a glyph is wider than the rectangle.
    if (wrap && !isSpace(it) && i > lineStart && x + it.advance > label.rect.w) {
      if (lastSpace >= std::ptrdiff_t(lineStart)) {
        lines.push_back({lineStart, std::size_t(lastSpace)});
        lineStart = std::size_t(lastSpace) + 1;
      } else {
        lines.push_back({lineStart, i});
        lineStart = i;
      }
      lastSpace = -1;
      x = 0;
      // Letters after the chosen space have moved to the new line, so their width is summed again.
      // With advances of 10 and width 45, "ab cd" overflows at "d"; the new line starts at "c" and
      // x becomes 10.
      for (std::size_t k = lineStart; k < i; ++k) x += items[k].advance;
    }
    if (isSpace(it)) lastSpace = std::ptrdiff_t(i);
    x += it.advance;
  }
  // Runs even with no items left, so empty text counts as one line and a final "\n" adds an empty
  // one.
  lines.push_back({lineStart, items.size()});

  struct LineBox {
    float width = 0, ascent = 0, descent = 0, height = 0;
  };
  std::vector<LineBox> boxes(lines.size());
  float total = 0;
  TextLayout out;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    LineBox& b = boxes[l];
    std::size_t end = lines[l].end;
    while (end > lines[l].begin && isSpace(items[end - 1])) --end;  // trailing spaces take no room
    for (std::size_t i = lines[l].begin; i < lines[l].end; ++i) {
      const Item& it = items[i];
      if (i < end) b.width += it.advance;
      b.ascent = std::max(b.ascent, metrics.ascender(it.sizePx));
      b.descent = std::max(b.descent, metrics.descender(it.sizePx));
      b.height = std::max(b.height, metrics.lineHeight(it.sizePx));
    }
    if (lines[l].begin == lines[l].end) {  // empty line: the label's own size
      b.ascent = metrics.ascender(base);
      b.descent = metrics.descender(base);
      b.height = metrics.lineHeight(base);
    }
    // Keeps the spare height shared out around the baseline below from going negative.
    b.height = std::max(b.height, b.ascent + b.descent);
    total += b.height;
    out.width = std::max(out.width, b.width);
  }
  out.height = total;
  out.lines = int(lines.size());

  const UiRect& r = label.rect;
  float y = r.y;
  if (label.valign == TextVAlign::Middle) y = r.y + (r.h - total) * 0.5f;
  else if (label.valign == TextVAlign::Bottom) y = r.y + r.h - total;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const LineBox& b = boxes[l];
    float pen = r.x;
    if (label.align == TextAlign::Center) pen = r.x + (r.w - b.width) * 0.5f;
    else if (label.align == TextAlign::Right) pen = r.x + r.w - b.width;
    // Half the spare height goes above the text: height 24, ascent 16 and descent 4 put the
    // baseline 18 below the line's top.
    const float baseline = y + (b.height - b.ascent - b.descent) * 0.5f + b.ascent;
    for (std::size_t i = lines[l].begin; i < lines[l].end; ++i) {
      const Item& it = items[i];
      if (!isSpace(it) && !isBreak(it))
        out.glyphs.push_back(
            {it.sprite >= 0 ? 0 : it.cp, it.sprite, pen, baseline - it.voffsetPx, it.sizePx, it.color});
      pen += it.advance;
    }
    y += b.height;
  }
  return out;
}

// The size comes from the line measures, not the glyph positions, so alignment does not affect it.
RVec2 measureText(const std::string& text, float fontSizePx, GlyphMetrics& metrics) {
  UiText label;
  label.text = text;
  label.fontSizePx = fontSizePx;
  label.valign = TextVAlign::Top;
  TextLayout l = layoutText(label, metrics);
  return {l.width, l.height};
}

}  // namespace cr
