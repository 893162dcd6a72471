#pragma once
// Glyphs of one TrueType font rasterised by FreeType on first use, per whole pixel size, into one
// GL texture (single channel coverage). When the texture is full, glyphs that do not fit are
// skipped for the rest of the frame and the atlas starts over at the next frame.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/gfx/internal/TextLayout.h"

namespace cr {

class FontAtlas final : public GlyphMetrics {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    int width = 0, height = 0;             // bitmap pixels
    int left = 0, top = 0;                 // bitmap offset from the pen: right, up
    float advance = 0;
    bool inAtlas = false;  // false: nothing to draw (space, or the atlas was full)
  };

  explicit FontAtlas(int textureSize = 1024);
  ~FontAtlas() override;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Loads the font file (replacing any loaded one); logs one line and returns false on failure.
  bool load(const std::string& path);
  bool loaded() const { return _face != nullptr; }
  void beginFrame();
  GLuint texture() const { return _texture; }

  const Glyph& glyph(char32_t codepoint, float sizePx);

  float advance(char32_t codepoint, float sizePx) override { return glyph(codepoint, sizePx).advance; }
  float ascender(float sizePx) override;
  float descender(float sizePx) override;
  float lineHeight(float sizePx) override;

 private:
  int pixelSize(float sizePx) const;
  bool selectSize(int px);
  void clearAtlas();

  void* _library = nullptr;  // FT_Library
  void* _face = nullptr;     // FT_Face
  int _currentPx = 0;
  int _size;
  GLuint _texture = 0;
  int _penX = 1, _penY = 1, _rowHeight = 0;
  bool _full = false;
  std::map<std::pair<char32_t, int>, Glyph> _glyphs;
  struct SizeMetrics {
    float ascender, descender, lineHeight;
  };
  std::map<int, SizeMetrics> _metrics;
};

}  // namespace cr
