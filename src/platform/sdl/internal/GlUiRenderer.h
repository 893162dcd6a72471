#pragma once
// The UI pass of the GL device: images (solid, textured, rounded, rotated, filled) and text labels
// from a UiDrawList. Pieces sharing a texture and clip rectangle are drawn together wherever the
// draw order allows it (UiBatcher): a piece moves ahead only past pieces it does not overlap.
#include <epoxy/gl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/internal/DrawBatching.h"
#include "platform/gfx/internal/UiGeometry.h"
#include "platform/sdl/internal/FontAtlas.h"

namespace cr {

class GlUiRenderer {
 public:
  GlUiRenderer();
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  bool ok() const { return _program != 0; }
  bool loadFont(const std::string& path);
  FontAtlas& font() { return _font; }
  void beginFrame() { _font.beginFrame(); }

  // Draws into the bound framebuffer of width x height pixels; returns the draw calls made.
  // textureOf gives the GL texture of a handle, 0 when unknown (the image is then drawn solid).
  int draw(const UiDrawList& list, int width, int height, const std::function<GLuint(TextureHandle)>& textureOf);

 private:
  struct GpuVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float lx, ly;
    float halfW, halfH, radius, mode;
  };
  // What a draw binds: a texture and a scissor rectangle.
  struct State {
    GLuint texture;
    std::optional<UiRect> clip;
  };
  // A piece's vertices in _vertices and the draw it joined.
  struct Piece {
    std::uint32_t draw;
    GLsizei first, count;
  };
  void push(const std::vector<UiVertex>& tris, RColor color, float halfW, float halfH, float radius, float mode,
            GLuint texture, const std::optional<UiRect>& clip);
  std::uint32_t stateOf(GLuint texture, const std::optional<UiRect>& clip);
  void orderVertices();
  void addText(const UiText& text, const UiDrawList& list, const std::function<GLuint(TextureHandle)>& textureOf);

  GLuint _program = 0;
  GLint _uScreen = -1, _uTexture = -1;
  GLuint _vao = 0, _vbo = 0;
  std::size_t _vboCapacity = 0;
  GLuint _white = 0;
  FontAtlas _font;
  bool _warnedNoFont = false;
  std::vector<GpuVertex> _vertices;
  std::vector<State> _states;
  std::vector<Piece> _pieces;
  UiBatcher _batcher;
  std::vector<GpuVertex> _ordered;  // _vertices draw by draw
  std::vector<GLsizei> _drawFirst;  // per draw: first vertex in _ordered, then one past the last
  std::vector<UiVertex> _scratch;
};

}  // namespace cr
