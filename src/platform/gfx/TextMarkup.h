#pragma once
// Inline tags of text labels, split into runs of one style. Recognised (case-insensitive names):
//   <size=28px> <size=28> absolute pixels, <size=+4> <size=-4> relative pixels, <size=150%>,
//   <size=1.5em> relative to the label's size; </size> returns to the size before.
//   <voffset=-0.2em> <voffset=5px> <voffset=5> raise the text (negative lowers); </voffset> ends it.
//   <sprite=16> <sprite index=16>: sprite 16 of the label, one em wide.
//   <color=#RRGGBB> #RRGGBBAA #RGB #RGBA or a name (red, white, ...); </color> returns to the one before.
//   <br> line break. <b> <i> <u> <s> and their ends are accepted and have no effect.
// Anything else between angle brackets, including a known tag with a bad value, stays as
// literal text, so a stray "<" in a label is shown rather than swallowed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/RenderMath.h"

namespace cr {

struct TextRun {
  std::string text;  // UTF-8 without tags; "\n" breaks the line
  float sizePx = 0;
  float voffsetEm = 0;          // em of this run's size; positive raises
  int sprite = -1;              // >= 0: the run is this one sprite and text is empty
  std::optional<RColor> color;  // none: the label's colour

  bool operator==(const TextRun&) const = default;
};

// Adjacent runs of equal style are merged; empty text runs are dropped.
std::vector<TextRun> parseMarkup(std::string_view text, float baseSizePx);
// The text a reader sees: tags removed, sprites dropped, <br> as "\n".
std::string stripMarkup(std::string_view text);

// Code points of UTF-8 text; malformed bytes become U+FFFD, one per byte.
std::u32string decodeUtf8(std::string_view text);

}  // namespace cr
