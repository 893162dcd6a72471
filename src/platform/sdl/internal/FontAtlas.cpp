/*
 * Turns a character and a font size into a cached glyph: its metrics plus a rectangle in a shared
 * coverage texture. On a cache miss, glyph renders through FreeType and packs the bitmap on
 * shelves, left to right and then down. A glyph that finds no room sets _full, and the next
 * beginFrame empties the atlas, so call that before a frame's first glyph. Loading and glyph
 * uploads need the GL context current and change the 2D texture binding.
 */
#include "platform/sdl/internal/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace cr {
namespace {
FT_Library lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face face(void* p) { return static_cast<FT_Face>(p); }
constexpr int kMinPx = 4, kMaxPx = 256;
}  // namespace

FontAtlas::FontAtlas(int textureSize) : _size(std::clamp(textureSize, 64, 4096)) {}

FontAtlas::~FontAtlas() {
  // A face belongs to its library, so it goes first; deleting the texture needs the GL context
  // still current.
  if (_face) FT_Done_Face(face(_face));
  if (_library) FT_Done_FreeType(lib(_library));
  if (_texture) glDeleteTextures(1, &_texture);
}

bool FontAtlas::load(const std::string& path) {
  if (!_library) {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      log::error("render: FreeType does not start; texts will not be drawn");
      return false;
    }
    _library = l;
  }
  FT_Face f = nullptr;
  if (FT_New_Face(lib(_library), path.c_str(), 0, &f) != 0 || !f) {
    log::warning("render: cannot open font " + path + "; texts will not be drawn");
    return false;
  }
  // The old face is released only now that the new one has opened, so a failed load keeps the
  // previous font working.
  if (_face) FT_Done_Face(face(_face));
  _face = f;
  // 0 lies below kMinPx, so the next selectSize cannot take its shortcut and sets the size on the
  // new face.
  _currentPx = 0;
  _metrics.clear();
  if (!_texture) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    std::vector<std::uint8_t> zero(std::size_t(_size) * std::size_t(_size), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _size, _size, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    _full = true;  // glyphs of the old face are stale
    clearAtlas();
  }
  return true;
}

void FontAtlas::beginFrame() {
  if (_full) clearAtlas();
}

void FontAtlas::clearAtlas() {
  _glyphs.clear();
  _penX = _penY = 1;
  _rowHeight = 0;
  if (_texture && _full) {
    std::vector<std::uint8_t> zero(std::size_t(_size) * std::size_t(_size), 0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _size, _size, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  }
  _full = false;
}

int FontAtlas::pixelSize(float sizePx) const { return std::clamp(int(std::lround(sizePx)), kMinPx, kMaxPx); }

bool FontAtlas::selectSize(int px) {
  if (!_face) return false;
  if (px == _currentPx) return true;
  if (FT_Set_Pixel_Sizes(face(_face), 0, FT_UInt(px)) != 0) return false;
  _currentPx = px;
  return true;
}

// The reference holds until the atlas is cleared, but skipped glyphs share one static slot that
// the next skipped one overwrites. Failures return an empty glyph and are not cached, so they are
// tried again.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp, float sizePx) {
  static const Glyph kNone;
  if (!_face) return kNone;
  const int px = pixelSize(sizePx);
  auto key = std::make_pair(cp, px);
  auto it = _glyphs.find(key);
  if (it != _glyphs.end()) return it->second;
  if (!selectSize(px) || FT_Load_Char(face(_face), FT_ULong(cp), FT_LOAD_RENDER) != 0) return kNone;

  FT_GlyphSlot slot = face(_face)->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  Glyph g;
  // FreeType gives 26.6 fixed point: 640 means 10 pixels.
  g.advance = float(slot->advance.x) / 64.0f;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  if (g.width > 0 && g.height > 0) {
    // With a 1024 texture, a pen at 1000 and a 30-pixel glyph, 1031 exceeds 1024, so the glyph
    // starts a new shelf below the tallest one of this row.
    if (_penX + g.width + 1 > _size) {  // next shelf
      _penX = 1;
      _penY += _rowHeight + 1;
      _rowHeight = 0;
    }
    if (g.width + 2 > _size || _penY + g.height + 1 > _size) {
      if (!_full) log::warning("render: glyph atlas full; it is rebuilt next frame");
      _full = true;
      static Glyph skipped;
      skipped = g;  // measures stay right while the glyph is not drawn
      return skipped;
    }
    std::vector<std::uint8_t> rows(std::size_t(g.width) * std::size_t(g.height));
    for (int y = 0; y < g.height; ++y)
      std::copy_n(bm.buffer + std::ptrdiff_t(y) * bm.pitch, g.width, rows.begin() + std::ptrdiff_t(y) * g.width);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are packed tightly; with GL's default alignment of 4, a 5-pixel row would be read as 8
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, _penX, _penY, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    const float s = float(_size);
    g.u0 = float(_penX) / s;
    g.v0 = float(_penY) / s;
    g.u1 = float(_penX + g.width) / s;
    g.v1 = float(_penY + g.height) / s;
    g.inAtlas = true;
    _penX += g.width + 1;
    _rowHeight = std::max(_rowHeight, g.height);
  }
  return _glyphs.emplace(key, g).first->second;
}

float FontAtlas::ascender(float sizePx) {
  const int px = pixelSize(sizePx);
  auto it = _metrics.find(px);
  if (it == _metrics.end()) {
    // Without a usable size an estimate is returned but not stored, so a font loaded later gives
    // real values.
    if (!selectSize(px)) return sizePx * 0.8f;
    const FT_Size_Metrics& m = face(_face)->size->metrics;
    it = _metrics
             .emplace(px, SizeMetrics{float(m.ascender) / 64.0f, float(-m.descender) / 64.0f, float(m.height) / 64.0f})
             .first;
  }
  return it->second.ascender;
}

float FontAtlas::descender(float sizePx) {
  // Called for its side effect: it fills the _metrics entry read below.
  ascender(sizePx);
  auto it = _metrics.find(pixelSize(sizePx));
  return it != _metrics.end() ? it->second.descender : sizePx * 0.2f;
}

float FontAtlas::lineHeight(float sizePx) {
  ascender(sizePx);
  auto it = _metrics.find(pixelSize(sizePx));
  return it != _metrics.end() ? it->second.lineHeight : sizePx * 1.2f;
}

}  // namespace cr
