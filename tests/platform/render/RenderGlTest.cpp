// The GL device on a real (or virtual) display: `xvfb-run -a cr_tests --gtest_filter='RenderGl*'`.
// Without a display or a GL 3.3 context every test here is skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/png/PngWriter.h"
#include "platform/sdl/GlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"

namespace cr {
namespace {

#ifdef CR_CONTENT_DIR
// Draws small scenes on the real GL device and judges them by the pixels read back and by the draw
// counts. The fixture opens a window for its GL context, then makes the device and two meshes. A
// test fills a FrameDesc, often starting from boxOnPlane, and passes it to render(), which runs a
// whole frame and returns the image. project() turns a world point into the pixel to look at, and
// stats() describes the frame rendered last.
const std::string kFont = std::string(CR_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";
#else
// Without a content directory the picture test depends on this installed font and fails at
// loadFont if it is absent.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

// render() and project() must agree on this size, or the sampled pixels would miss their world
// points.
constexpr int kW = 640, kH = 360;

// Rec. 709 weights. They add up to 1, so white gives 1.
float luminance(RColor c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

std::filesystem::path outputDir() {
  auto dir = std::filesystem::temp_directory_path() / "cr_render_test";
  std::filesystem::create_directories(dir);
  return dir;
}

class RenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
      GTEST_SKIP() << "no display (DISPLAY unset): GL tests skipped; run them under xvfb-run";
    LogCapture quiet;  // the context description is noise here
    _window = std::make_unique<SdlWindow>(SdlWindowOptions{true});
    if (!_window->open("render test", kW, kH, false)) GTEST_SKIP() << "no OpenGL 3.3 context: " << _window->lastError();
    _device = std::make_unique<GlRenderDevice>();
    ASSERT_TRUE(_device->ok());
    _box = _device->createMesh(mesh::roundedBox(0.08f));
    _plane = _device->createMesh(mesh::plane());
    ASSERT_TRUE(_box.valid() && _plane.valid());
  }

  // A red toy block on a pale floor, the sun casting its shadow toward the camera.
  FrameDesc boxOnPlane(bool post) const {
    FrameDesc f;
    f.camera.view = RMat4::lookAt({4, 4, 6}, {0, 0.5f, 0}, {0, 1, 0});
    f.camera.fovYDegrees = 45;
    f.camera.postProcessing = post;
    // The light travels down and toward +x and +z. A point at height h throws its shadow 0.6h
    // along x and 0.4h along z.
    f.light.direction = {0.6f, -1.0f, 0.4f};
    DrawItem floor;
    floor.mesh = _plane;
    floor.model = RMat4::scale({20, 1, 20});
    floor.material.baseColor = {0.86f, 0.82f, 0.74f, 1};
    floor.material.smoothness = 0.2f;
    floor.isStatic = true;
    DrawItem box;
    box.mesh = _box;
    box.model = RMat4::translation({0, 0.5f, 0});
    box.material.setColor(matprop::kPropColor, {0.9f, 0.2f, 0.15f, 1});
    box.material.setFloat(matprop::kPropSmoothness, 0.6f);
    // The box stays last: the moving-props test removes it with pop_back to keep the floor alone.
    f.items = {floor, box};
    return f;
  }

  // Pixel where a world point lands in a kW x kH frame of `f`'s camera.
  static std::pair<int, int> project(const FrameDesc& f, RVec3 p) {
    RVec3 ndc = transformPoint(projectionMatrix(f.camera, float(kW) / kH) * f.camera.view, p);
    // Clip space runs from -1 to 1 with y up, while pixel rows count down from the top, so only y
    // is flipped. The clip point (0, 0) lands on pixel (320, 180).
    return {int((ndc.x * 0.5f + 0.5f) * kW), int((0.5f - ndc.y * 0.5f) * kH)};
  }

  RImage render(const FrameDesc& f) {
    _device->beginFrame(kW, kH);
    _device->submit(f);
    _device->present();
    return _device->readPixels();
  }

  // Members are destroyed in reverse order, so the device releases its GL objects while the
  // window's context still exists. Keep the window declared first.
  std::unique_ptr<SdlWindow> _window;
  std::unique_ptr<GlRenderDevice> _device;
  MeshHandle _box, _plane;
};

TEST_F(RenderGl, BoxOnPlaneCastsAShadowAndShowsText) {
  ASSERT_TRUE(_device->loadFont(kFont));
  _device->setQualityLevel(2);
  FrameDesc f = boxOnPlane(true);
  UiQuad panel;
  panel.rect = {16, 16, 300, 64};
  panel.color = RColor::fromBytes(11, 21, 30, 220);
  panel.cornerRadius = 18;
  f.ui.add(panel);
  UiText title;
  title.text = "<size=36px>Carpet <voffset=-0.2em><size=28px>Rally";
  title.rect = {16, 16, 300, 64};
  title.align = TextAlign::Center;
  title.color = {1, 0.85f, 0.2f, 1};
  f.ui.add(title);

  RImage img = render(f);
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  auto path = outputDir() / "box_on_plane.png";
  ASSERT_TRUE(writePng(path.string(), img));
  std::cout << "[ picture  ] " << path.string() << "\n";

  auto [sx, sy] = project(f, {0.8f, 0, 0.65f});    // in the box's shadow
  auto [lx, ly] = project(f, {-1.5f, 0, 2.0f});    // open floor
  auto [bx, by] = project(f, {0.3f, 1.0f, 0.3f});  // top of the box
  float shadowed = luminance(img.pixel(sx, sy)), lit = luminance(img.pixel(lx, ly));
  EXPECT_LT(shadowed, lit * 0.8f) << "shadow " << shadowed << " lit " << lit;
  EXPECT_GT(shadowed, 0.08f) << "ambient light keeps shadows from going black";
  RColor top = img.pixel(bx, by);
  EXPECT_GT(top.r, top.g * 1.5f) << "the box shows its prop colour";

  int yellow = 0, dark = 0;
  for (int y = 20; y < 76; ++y)
    for (int x = 20; x < 312; ++x) {
      RColor c = img.pixel(x, y);
      if (c.r > 0.8f && c.g > 0.6f && c.b < 0.4f) ++yellow;
      if (luminance(c) < 0.25f) ++dark;
    }
  EXPECT_GT(yellow, 200) << "title glyphs drawn";
  EXPECT_GT(dark, 2000) << "panel drawn behind them";
  EXPECT_GT(luminance(img.pixel(18, 18)), luminance(img.pixel(40, 40))) << "rounded corner left open";

  RenderStats s = _device->stats();
  EXPECT_GT(s.shadowDrawCalls, 0);
  EXPECT_EQ(s.itemsDrawn, 2);
}

TEST_F(RenderGl, BothShadowFiltersDarkenTheShadowAndSoftenItsEdge) {
  for (int taps : {16, 4}) {
    _device->setQualityLevels({{"Filter", 1.0f, 1024, 0, taps}});
    FrameDesc f = boxOnPlane(false);
    RImage img = render(f);
    auto [sx, sy] = project(f, {0.8f, 0, 0.65f});
    auto [lx, ly] = project(f, {-1.5f, 0, 2.0f});
    const float shadowed = luminance(img.pixel(sx, sy)), lit = luminance(img.pixel(lx, ly));
    EXPECT_LT(shadowed, lit * 0.8f) << taps << " taps";
    // Along a row across the shadow's edge the floor steps down through in-between shades.
    int between = 0;
    for (int x = 0; x < kW; ++x) {
      const float v = luminance(img.pixel(x, sy));
      if (v > shadowed + 0.02f && v < lit - 0.02f) ++between;
    }
    EXPECT_GT(between, 2) << taps << " taps: a penumbra, not a hard step";
  }
}

TEST_F(RenderGl, QualityLevelWithoutShadowsLightsTheFloorEvenly) {
  _device->setQualityLevel(0);  // "Low": no shadow map
  FrameDesc f = boxOnPlane(false);
  RImage img = render(f);
  auto [sx, sy] = project(f, {0.8f, 0, 0.65f});
  auto [lx, ly] = project(f, {-1.5f, 0, 2.0f});
  // These are the two floor points of the shadow test. Post-processing is off so that no vignette
  // separates them, and the tolerance allows for small shading differences across the floor.
  EXPECT_NEAR(luminance(img.pixel(sx, sy)), luminance(img.pixel(lx, ly)), 0.08f);
  EXPECT_EQ(_device->stats().shadowDrawCalls, 0);
}

TEST_F(RenderGl, PostProcessingIsTheCamerasChoice) {
  RImage plain = render(boxOnPlane(false));
  RImage post = render(boxOnPlane(true));
  // The vignette darkens the corners; the centre keeps its brightness roughly.
  EXPECT_LT(luminance(post.pixel(2, 2)), luminance(plain.pixel(2, 2)) - 0.03f);
  writePng((outputDir() / "post_off.png").string(), plain);
  // The next render replaces the stats, so this count has to be taken first.
  int postCalls = _device->stats().drawCalls;
  render(boxOnPlane(false));
  EXPECT_EQ(postCalls - _device->stats().drawCalls, 3) << "bloom bright, blur across, blur down";
}

TEST_F(RenderGl, MultisamplingBlendsEdgesAndLeavesTheRestAlone) {
  _device->setQualityLevels({{"Plain", 1.0f, 1024, 0}, {"Multisampled", 1.0f, 1024, 4}});
  _device->setQualityLevel(0);
  const RImage plain = render(boxOnPlane(false));
  _device->setQualityLevel(1);
  const RImage ms = render(boxOnPlane(false));
  ASSERT_EQ(ms.rgba.size(), plain.rgba.size());
  // Away from edges the samples of a pixel agree and their average is the plain pixel; on an edge
  // it lies between the colours the pixel's neighbours show.
  constexpr float kByte = 1.5f / 255.0f;
  int changed = 0, outside = 0, between = 0;
  for (int y = 1; y + 1 < kH; ++y)
    for (int x = 1; x + 1 < kW; ++x) {
      const RColor m = ms.pixel(x, y), p = plain.pixel(x, y);
      const float a[] = {m.r, m.g, m.b}, b[] = {p.r, p.g, p.b};
      bool differs = false;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) <= kByte) continue;
        differs = true;
        float lo = 1, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const RColor n = plain.pixel(x + dx, y + dy);
            const float v[] = {n.r, n.g, n.b};
            lo = std::min(lo, v[c]);
            hi = std::max(hi, v[c]);
          }
        if (a[c] < lo - 3 * kByte || a[c] > hi + 3 * kByte) ++outside;
        if (a[c] > lo + 4 * kByte && a[c] < hi - 4 * kByte) ++between;
      }
      changed += differs ? 1 : 0;
    }
  EXPECT_GT(changed, 100) << "the box's outline is smoothed";
  EXPECT_LT(changed, kW * kH / 20) << "only edges change";
  EXPECT_LT(outside, changed / 50 + 1) << "edge pixels blend their neighbours' colours";
  EXPECT_GT(between, changed / 2) << "... and are not one sample's colour";
}

TEST_F(RenderGl, CastersWhoseShadowsCannotReachTheViewAreSkipped) {
  // Two tall posts either side of the view, the sun low from the left: the left post's shadow
  // falls across the visible floor, the right one's away from it.
  FrameDesc f;
  f.camera.view = RMat4::lookAt({0, 3, 0}, {0, 0, -6}, {0, 1, 0});
  f.camera.fovYDegrees = 50;
  f.light.direction = {1, -1, 0};
  DrawItem floor;
  floor.mesh = _plane;
  floor.model = RMat4::scale({40, 1, 40});
  floor.material.baseColor = {0.86f, 0.82f, 0.74f, 1};
  DrawItem left;
  left.mesh = _box;
  left.model = RMat4::trs({-8, 3, -6}, {}, {1, 6, 1});
  DrawItem right = left;
  right.mesh = _device->createMesh(mesh::cylinder());
  right.model = RMat4::trs({8, 3, -6}, {}, {1, 6, 1});
  f.items = {floor, left, right};
  _device->setQualityLevel(1);
  RImage img = render(f);
  EXPECT_EQ(_device->stats().triangles, 2) << "only the floor is in view";
  EXPECT_EQ(_device->stats().shadowDrawCalls, 2) << "floor and left post";
  auto [sx, sy] = project(f, {-3, 0, -6});  // in the left post's shadow
  auto [lx, ly] = project(f, {3, 0, -6});
  const float shadowed = luminance(img.pixel(sx, sy)), lit = luminance(img.pixel(lx, ly));
  EXPECT_LT(shadowed, lit * 0.8f) << "shadow " << shadowed << " lit " << lit;
}

TEST_F(RenderGl, TheWindowGetsTheFrameThatReadPixelsGives) {
  // The frame is composed straight into the window; readPixels composes it again for the copy.
  ASSERT_TRUE(_device->loadFont(kFont));
  for (int quality : {0, 1, 2}) {
    _device->setQualityLevel(quality);
    FrameDesc f = boxOnPlane(quality == 2);
    UiQuad panel;
    panel.rect = {16, 16, 300, 64};
    panel.color = RColor::fromBytes(11, 21, 30, 180);
    panel.cornerRadius = 18;
    f.ui.add(panel);
    UiText label;
    label.text = "Ready";
    label.rect = {16, 16, 300, 64};
    label.color = {1, 0.85f, 0.2f, 1};
    f.ui.add(label);
    _device->beginFrame(kW, kH);
    _device->submit(f);
    _device->present();
    const int calls = _device->stats().drawCalls;
    std::vector<std::uint8_t> window(std::size_t(kW) * kH * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    RImage img = _device->readPixels();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    // The window's pixel format may round a rare value the other way: at most one step, in a
    // handful of places.
    int differ = 0, most = 0;
    for (int y = 0; y < kH; ++y)  // the window's rows run bottom to top
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < 3; ++c) {
          const int d = std::abs(int(window[(std::size_t(kH - 1 - y) * kW + x) * 4 + c]) -
                                 int(img.rgba[(std::size_t(y) * kW + x) * 4 + c]));
          differ += d != 0;
          most = std::max(most, d);
        }
    EXPECT_LE(most, 1) << "quality " << quality;
    EXPECT_LT(differ, kW * kH / 1000) << "quality " << quality;
    EXPECT_GT(luminance(img.pixel(20, 40)), 0.0f);
    EXPECT_LT(luminance(img.pixel(40, 40)), luminance(img.pixel(kW - 40, 40))) << "the panel is in the copy";
    EXPECT_EQ(_device->stats().drawCalls, calls) << "the copy is not counted as drawing";
    RImage again = _device->readPixels();
    EXPECT_EQ(again.rgba, img.rgba) << "quality " << quality;
  }
}

TEST_F(RenderGl, StaticPropsShareDrawCalls) {
  FrameDesc f = boxOnPlane(false);
  MeshHandle cyl = _device->createMesh(mesh::cylinder());
  for (int i = 0; i < 60; ++i) {
    DrawItem it;
    it.mesh = i % 2 ? _box : cyl;
    it.model = RMat4::trs({float(i % 10) - 5, 0.25f, float(i / 10) - 3}, {}, {0.4f, 0.5f, 0.4f});
    // The largest value is 40 * 5 = 200, which fits a byte. The six colours must not split the
    // groups.
    it.material.baseColor = RColor::fromBytes(std::uint8_t(40 * (i % 6)), 120, 200);
    it.isStatic = true;
    f.items.push_back(it);
  }
  _device->setQualityLevel(1);
  render(f);
  RenderStats s = _device->stats();
  // Floor + one group per prop mesh, the moving box drawn with the static boxes.
  EXPECT_EQ(s.sceneDrawCalls, 3);
  // The floor and box of the base scene plus sixty props.
  EXPECT_EQ(s.itemsDrawn, 62);
  EXPECT_LT(s.drawCalls, 20);
}

TEST_F(RenderGl, OutOfViewItemsAreSkippedButStillCastTheirShadowsIntoIt) {
  // A tall pillar behind the camera, the sun behind it: its shadow falls along the visible floor.
  FrameDesc f;
  f.camera.view = RMat4::lookAt({0, 3, 0}, {0, 0, -6}, {0, 1, 0});
  f.camera.fovYDegrees = 50;
  f.light.direction = {0, -0.6f, -1.0f};
  f.light.shadowDistance = 8;
  DrawItem floor;
  floor.mesh = _plane;
  floor.model = RMat4::scale({40, 1, 40});
  floor.material.baseColor = {0.86f, 0.82f, 0.74f, 1};
  DrawItem pillar;
  pillar.mesh = _box;
  pillar.model = RMat4::trs({0, 3, 4}, {}, {1.5f, 6, 1.5f});
  pillar.material.baseColor = {0.2f, 0.5f, 0.9f, 1};
  f.items = {floor, pillar};
  const MeshHandle cyl = _device->createMesh(mesh::cylinder());
  for (int i = 0; i < 20; ++i) {  // a row of posts far behind the camera, none in view
    DrawItem b = pillar;
    b.mesh = cyl;
    b.model = RMat4::trs({float(i) - 10, 0.5f, 30}, {}, {0.5f, 1, 0.5f});
    f.items.push_back(b);
  }
  _device->setQualityLevel(2);
  RImage img = render(f);
  RenderStats s = _device->stats();
  EXPECT_EQ(s.itemsDrawn, 22);
  EXPECT_EQ(s.triangles, 2) << "only the floor reaches the screen";
  EXPECT_EQ(s.shadowDrawCalls, 2) << "floor and pillar cast; the posts are outside the sun's box";
  auto [sx, sy] = project(f, {0, 0, -4});      // in the pillar's shadow
  auto [lx, ly] = project(f, {-3.5f, 0, -4});  // beside it
  const float shadowed = luminance(img.pixel(sx, sy)), lit = luminance(img.pixel(lx, ly));
  EXPECT_LT(shadowed, lit * 0.8f) << "shadow " << shadowed << " lit " << lit;
}

TEST_F(RenderGl, MovingPropsOfOneMeshShareADrawEachInItsPlaceAndColour) {
  FrameDesc f = boxOnPlane(false);
  f.items.pop_back();
  const RColor colours[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.1f, 1}, {0.1f, 0.2f, 0.9f, 1}};
  const RVec3 places[] = {{-1.6f, 0.3f, 0}, {0, 0.3f, 0}, {1.6f, 0.3f, 0}};
  for (int i = 0; i < 3; ++i) {
    DrawItem it;
    it.mesh = _box;
    it.model = RMat4::trs(places[i], {0, 20.0f * float(i), 0}, {0.6f, 0.6f, 0.6f});
    it.material.baseColor = colours[i];
    f.items.push_back(it);
  }
  _device->setQualityLevel(1);
  RImage img = render(f);
  RenderStats s = _device->stats();
  EXPECT_EQ(s.sceneDrawCalls, 2) << "floor, and the three boxes in one draw";
  EXPECT_EQ(s.shadowDrawCalls, 2);
  for (int i = 0; i < 3; ++i) {
    auto [x, y] = project(f, places[i] + RVec3{0, 0.3f, 0});  // top face
    RColor c = img.pixel(x, y);
    const float own[] = {c.r, c.g, c.b};
    const float others = (c.r + c.g + c.b - own[i]) * 0.5f;
    EXPECT_GT(own[i], others * 1.5f) << "box " << i << " at " << x << "," << y << ": " << c.r << " " << c.g << " "
                                     << c.b;
  }
}

TEST_F(RenderGl, UiPiecesShareDrawsButOverlapsKeepTheirOrder) {
  const std::vector<std::uint8_t> green{40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255, 40, 200, 60, 255};
  TextureHandle tex = _device->createTexture(2, 2, green);
  ASSERT_TRUE(tex.valid());
  FrameDesc f;
  f.camera.clearColor = {0, 0, 0, 1};
  auto quad = [&f](UiRect r, RColor c, TextureHandle t) {
    UiQuad q;
    q.rect = r;
    q.color = c;
    q.texture = t;
    f.ui.add(q);
  };
  const RColor red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1}, white{1, 1, 1, 1};
  quad({0, 0, 100, 100}, red, {});
  quad({50, 50, 100, 100}, white, tex);  // over the red one
  quad({120, 120, 60, 60}, blue, {});    // over the green one: must stay after it
  quad({300, 0, 50, 50}, red, {});
  quad({400, 0, 50, 50}, white, tex);  // clear of everything drawn after the first green one
  RImage img = render(f);
  EXPECT_EQ(_device->stats().uiDrawCalls, 3);
  auto is = [&img](int x, int y, int channel) {  // that channel clearly leads
    RColor c = img.pixel(x, y);
    const float v[] = {c.r, c.g, c.b};
    return v[channel] > 0.5f && v[channel] > 2 * std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]);
  };
  EXPECT_TRUE(is(25, 25, 0));
  EXPECT_TRUE(is(75, 75, 1)) << "green over red";
  EXPECT_TRUE(is(130, 130, 2)) << "blue over green";
  EXPECT_TRUE(is(325, 25, 0));
  EXPECT_TRUE(is(425, 25, 1));
}

// The clear colour is given in sRGB, lit in linear light and encoded back on the way to the
// window: every level must come back as it went in, to within one step of 8 bits.
TEST_F(RenderGl, ClearColourSurvivesTheTripThroughLinearLight) {
  for (int level : {0, 1, 3, 10, 40, 90, 128, 200, 254, 255}) {
    FrameDesc f;
    const float v = level / 255.0f;
    f.camera.clearColor = {v, v * 0.5f, 1 - v, 1};
    RColor c = render(f).pixel(kW / 2, kH / 2);
    EXPECT_NEAR(c.r, v, 1.01f / 255) << level;
    EXPECT_NEAR(c.g, std::round(level * 0.5f) / 255, 1.01f / 255) << level;
    EXPECT_NEAR(c.b, 1 - v, 1.01f / 255) << level;
  }
}

TEST_F(RenderGl, FillsAndMissingFont) {
  // Captures from before the load through both renders, so a message repeated by either frame
  // would raise the count.
  LogCapture log;
  EXPECT_FALSE(_device->loadFont("/nonexistent/font.ttf"));
  FrameDesc f;
  f.camera.clearColor = {0, 0, 0, 1};
  UiQuad ring;
  ring.rect = {100, 100, 100, 100};
  ring.color = {1, 1, 1, 1};
  ring.fill = FillMethod::Radial360;
  ring.fillOrigin = FillOrigin::Top;
  ring.fillAmount = 0.25f;  // clockwise from the top: the upper right quarter
  f.ui.add(ring);
  UiQuad bar;
  bar.rect = {300, 100, 200, 20};
  bar.color = {0, 1, 0, 1};
  bar.fill = FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  f.ui.add(bar);
  UiText text;
  text.text = "not drawn";
  text.rect = {0, 0, 200, 40};
  f.ui.add(text);
  RImage img = render(f);
  render(f);
  EXPECT_EQ(log.count("font"), 1) << "one line for the missing font, none per frame";

  // The centre is (150, 150). The filled quarter holds (175, 125), while (125, 125) and (175, 175)
  // lie in the quarters on either side of it.
  EXPECT_GT(img.pixel(175, 125).r, 0.9f);
  EXPECT_LT(img.pixel(125, 125).r, 0.1f);
  EXPECT_LT(img.pixel(175, 175).r, 0.1f);
  // Half of a 200 pixel bar starting at x = 300 ends at 400, between the two samples.
  EXPECT_GT(img.pixel(350, 110).g, 0.9f);
  EXPECT_LT(img.pixel(450, 110).g, 0.1f);
}

}  // namespace
}  // namespace cr
