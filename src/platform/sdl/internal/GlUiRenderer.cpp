/*
 * Turns a UI draw list into as few GL draw calls as the batcher finds. draw() walks the items in
 * order and makes triangles of each; push() stores their vertices and asks the batcher which draw
 * they join, given their texture and clip state and the pixels they cover. orderVertices() then
 * regroups the vertices draw by draw, so that each draw is one contiguous range of the buffer. The
 * lists are cleared at the start of draw(), and the indices kept in them hold only until the next
 * call.
 */
#include "platform/sdl/internal/GlUiRenderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/sdl/internal/GlShaders.h"

namespace cr {
namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
bool sameClip(const std::optional<UiRect>& a, const std::optional<UiRect>& b) {
  // With either clip missing, the two match only if both are.
  if (!a || !b) return !a && !b;
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}
// The pixels the scissor test keeps for a clip rectangle: whole pixels, y down as the UI counts.
UiRect scissorRect(const UiRect& c) {
  // Fractions are cut off position and size separately: x 10.7 and w 20.9 keep pixels 10 to 30.
  // Sizes stop at 0 because glScissor rejects negative ones. coverage() and draw() share this
  // function, so the overlap test sees the same area as the scissor.
  return {float(int(c.x)), float(int(c.y)), float(std::max(0, int(c.w))), float(std::max(0, int(c.h)))};
}
// The pixels a triangle list can touch, within the clip.
UiRect coverage(const std::vector<UiVertex>& tris, const std::optional<UiRect>& clip) {
  // Reads the first vertex unconditionally, so the list must not be empty; push() returns early
  // for that case.
  float x0 = tris[0].x, y0 = tris[0].y, x1 = x0, y1 = y0;
  for (const UiVertex& v : tris) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  if (clip) {
    const UiRect c = scissorRect(*clip);
    x0 = std::max(x0, c.x);
    y0 = std::max(y0, c.y);
    x1 = std::min(x1, c.x + c.w);
    y1 = std::min(y1, c.y + c.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};  // negative sizes: nothing left, UiBatcher treats it as empty
}
}  // namespace

GlUiRenderer::GlUiRenderer() {
  _program = gl::buildProgram("ui", gl::kUiVs, gl::kUiFs);
  if (_program) {
    _uScreen = glGetUniformLocation(_program, "uScreen");
    _uTexture = glGetUniformLocation(_program, "uTexture");
  }
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  // The buffer must be bound before the pointers are set, since the vertex array records the
  // buffer bound at each glVertexAttribPointer call.
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so the bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, lx)));
  glEnableVertexAttribArray(4);
  // Four floats read from halfW onwards: halfW, halfH, radius and mode must stay adjacent and in
  // this order in GpuVertex.
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, halfW)));
  glBindVertexArray(0);

  _white = gl::createWhiteTexture();
}

GlUiRenderer::~GlUiRenderer() {
  if (_program) glDeleteProgram(_program);
  glDeleteBuffers(1, &_vbo);
  glDeleteVertexArrays(1, &_vao);
  glDeleteTextures(1, &_white);
}

bool GlUiRenderer::loadFont(const std::string& path) {
  bool ok = _font.load(path);
  _warnedNoFont = !ok;  // the failed load said it already: one line per missing font
  return ok;
}

std::uint32_t GlUiRenderer::stateOf(GLuint texture, const std::optional<UiRect>& clip) {
  // Searches from the newest state, as neighbouring items often share one. States are only
  // appended while a list is gathered, so an index already given to the batcher stays valid.
  for (std::size_t i = _states.size(); i-- > 0;)
    if (_states[i].texture == texture && sameClip(_states[i].clip, clip)) return std::uint32_t(i);
  _states.push_back({texture, clip});
  return std::uint32_t(_states.size() - 1);
}

void GlUiRenderer::push(const std::vector<UiVertex>& tris, RColor c, float halfW, float halfH, float radius, float mode,
                        GLuint texture, const std::optional<UiRect>& clip) {
  if (tris.empty()) return;
  // Taken before the vertices are appended, so it marks where this piece starts in _vertices.
  const GLsizei first = GLsizei(_vertices.size());
  for (const UiVertex& v : tris)
    _vertices.push_back({v.x, v.y, v.u, v.v, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a), v.lx, v.ly, halfW,
                         halfH, radius, mode});
  const std::uint32_t draw = _batcher.add(stateOf(texture, clip), coverage(tris, clip));
  _pieces.push_back({draw, first, GLsizei(tris.size())});
}

// A counting sort by draw that keeps the pieces of one draw in their original order. Three pieces
// of 6 vertices in draws 0, 1, 0 give counts 0, 12, 6 and, summed, starts 0, 12, 18; the third
// piece is then copied to position 6.
void GlUiRenderer::orderVertices() {
  const std::size_t draws = _batcher.draws();
  _drawFirst.assign(draws + 1, 0);
  for (const Piece& p : _pieces) _drawFirst[p.draw + 1] += p.count;
  for (std::size_t d = 0; d < draws; ++d) _drawFirst[d + 1] += _drawFirst[d];
  _ordered.resize(_vertices.size());
  // The write position of each draw; the last entry of _drawFirst is only an end mark and is left
  // out.
  std::vector<GLsizei> next(_drawFirst.begin(), _drawFirst.end() - 1);
  for (const Piece& p : _pieces) {
    std::copy_n(_vertices.begin() + p.first, p.count, _ordered.begin() + next[p.draw]);
    next[p.draw] += p.count;
  }
}

void GlUiRenderer::addText(const UiText& text, const UiDrawList& list,
                           const std::function<GLuint(TextureHandle)>& textureOf) {
  if (!_font.loaded()) {
    if (!_warnedNoFont && !text.text.empty()) log::warning("render: no font loaded; texts are not drawn");
    _warnedNoFont = true;
    return;
  }
  TextLayout layout = layoutText(text, _font);
  for (const PlacedGlyph& g : layout.glyphs) {
    _scratch.clear();
    UiQuad q;
    if (g.sprite >= 0) {
      // A sprite index outside the list drops that glyph alone.
      if (std::size_t(g.sprite) >= list.sprites.size()) continue;
      const UiSprite& s = list.sprites[std::size_t(g.sprite)];
      // A square with the font size as its side, its top 0.9 ascenders above the baseline:
      // baseline 100 and ascender 20 put it at 82.
      q.rect = {g.x, g.baselineY - _font.ascender(g.sizePx) * 0.9f, g.sizePx, g.sizePx};
      q.uv = s.uv;
      appendQuadTriangles(q, _scratch);
      GLuint tex = textureOf(s.texture);
      // White keeps the sprite's own colours; only the text's alpha applies, so icons fade with
      // their label.
      push(_scratch, {1, 1, 1, g.color.a}, 0, 0, 0, 0, tex ? tex : _white, text.clip);
      continue;
    }
    const FontAtlas::Glyph& fg = _font.glyph(g.codepoint, g.sizePx);
    // The layout has already placed every glyph, so skipping one does not move the others.
    if (!fg.inAtlas) continue;
    q.rect = {g.x + float(fg.left), g.baselineY - float(fg.top), float(fg.width), float(fg.height)};
    // The atlas gives two corners, while the quad wants an origin and a size.
    q.uv = {fg.u0, fg.v0, fg.u1 - fg.u0, fg.v1 - fg.v0};
    appendQuadTriangles(q, _scratch);
    push(_scratch, g.color, 0, 0, 0, 1, _font.texture(), text.clip);
  }
}

int GlUiRenderer::draw(const UiDrawList& list, int width, int height,
                       const std::function<GLuint(TextureHandle)>& textureOf) {
  if (!_program || list.items.empty() || width <= 0 || height <= 0) return 0;
  _vertices.clear();
  _states.clear();
  _pieces.clear();
  _batcher.clear();
  for (const auto& item : list.items) {
    if (const UiQuad* q = std::get_if<UiQuad>(&item)) {
      _scratch.clear();
      appendQuadTriangles(*q, _scratch);
      GLuint tex = q->texture.valid() ? textureOf(q->texture) : 0;
      // At most half the shorter side: a 100x40 image asking for 30 gets 20.
      float radius = std::clamp(q->cornerRadius, 0.0f, std::min(q->rect.w, q->rect.h) * 0.5f);
      push(_scratch, q->color, q->rect.w * 0.5f, q->rect.h * 0.5f, radius, 0, tex ? tex : _white, q->clip);
    } else {
      addText(std::get<UiText>(item), list, textureOf);
    }
  }
  if (_vertices.empty()) return 0;
  orderVertices();

  glUseProgram(_program);
  glUniform2f(_uScreen, float(width), float(height));
  glUniform1i(_uTexture, 0);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const std::size_t bytes = _ordered.size() * sizeof(GpuVertex);
  // Grows to at least double, so slowly growing lists do not reallocate each time: from 1000
  // bytes, a need of 1200 gives 2000.
  if (bytes > _vboCapacity) {
    _vboCapacity = std::max(bytes, _vboCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vboCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _ordered.data());

  // Without a depth test, the order of the draws alone decides what ends up on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends over what is there; destination alpha stays opaque for screenshots.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (std::size_t d = 0; d < _batcher.draws(); ++d) {
    const State& st = _states[_batcher.state(d)];
    if (st.clip) {
      glEnable(GL_SCISSOR_TEST);
      const UiRect r = scissorRect(*st.clip);
      // GL counts the scissor from the bottom edge: at height 720, a clip with y 100 and h 50
      // starts at 570.
      glScissor(int(r.x), height - int(r.y + r.h), int(r.w), int(r.h));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, st.texture);
    // The extra last entry of _drawFirst lets the final draw find its count like the others.
    glDrawArrays(GL_TRIANGLES, _drawFirst[d], _drawFirst[d + 1] - _drawFirst[d]);
    ++calls;
  }
  // A scissor left on would also cut later clears and blits.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return calls;
}

}  // namespace cr
