// Render layer pieces that need no GPU: materials, quality levels, batching, UI fills, the shadow
// box, and the counting device.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/gfx/internal/DrawBatching.h"
#include "platform/gfx/internal/ShadowFit.h"
#include "platform/gfx/internal/UiGeometry.h"
#include "platform/headless/NullRenderDevice.h"

namespace cr {
namespace {

// The plain fields stay set while names are added, so the second half shows a named value
// overriding a field: baseColor is still blue, yet the paint resolves from red.
TEST(RenderMaterial, NamedPropertiesWinOverPlainFields) {
  MaterialParams m;
  m.baseColor = {0, 0, 1, 1};
  m.smoothness = 0.1f;
  m.metalness = 0.9f;
  ResolvedMaterial plain = resolveMaterial(m);
  EXPECT_FLOAT_EQ(plain.albedoLinear.b, 1);
  EXPECT_FLOAT_EQ(plain.smoothness, 0.1f);

  // Car paint: colour, smoothness, metalness and saturation by name.
  m.setColor(matprop::kPaintColor, {1, 0, 0, 1});
  m.setFloat(matprop::kPaintSmoothness, 0.8f);
  m.setFloat(matprop::kPaintMetalness, 0.25f);
  // Saturation 0 sets all three channels to the luminance; pure red in linear light weighs 0.2126.
  m.setFloat(matprop::kPaintSaturation, 0);
  ResolvedMaterial paint = resolveMaterial(m);
  EXPECT_NEAR(paint.albedoLinear.r, paint.albedoLinear.g, 1e-6f) << "saturation 0 is grey";
  EXPECT_NEAR(paint.albedoLinear.r, 0.2126f, 1e-4f) << "grey keeps the red's luminance";
  EXPECT_FLOAT_EQ(paint.smoothness, 0.8f);
  EXPECT_FLOAT_EQ(paint.metalness, 0.25f);

  // Props: "Color_Cup1234" and "SmoothnessShader".
  MaterialParams prop;
  // 128 / 255 is about 0.502 as an sRGB value and 0.216 once linear; 0 and 1 are the same in both.
  prop.setColor(matprop::kPropColor, RColor::fromBytes(128, 255, 0));
  prop.setFloat(matprop::kPropSmoothness, 2.0f);
  ResolvedMaterial p = resolveMaterial(prop);
  EXPECT_NEAR(p.albedoLinear.r, srgbToLinear(128 / 255.0f), 1e-6f);
  EXPECT_FLOAT_EQ(p.albedoLinear.g, 1);
  EXPECT_FLOAT_EQ(p.smoothness, 1) << "clamped to 0..1";
}

TEST(RenderQuality, LevelsAndBadIndices) {
  NullRenderDevice d;
  ASSERT_GE(d.qualityLevels().size(), 3u);
  EXPECT_EQ(d.currentQuality().name, "Medium");
  EXPECT_EQ(d.qualityLevels()[0].shadowMapSize, 0) << "Low has no shadows";
  LogCapture log;
  EXPECT_FALSE(d.setQualityLevel(3));
  EXPECT_FALSE(d.setQualityLevel(-1));
  // Both refused calls leave the level where the device started, at index 1, and log one line
  // each.
  EXPECT_EQ(d.qualityLevel(), 1);
  EXPECT_EQ(log.count("quality level"), 2);
  EXPECT_TRUE(d.setQualityLevel(2));
  EXPECT_EQ(d.currentQuality().name, "High");

  d.setQualityLevels({{"Only", 3.0f, -5, 64, 9}});  // out-of-range values are brought in
  // Level 2 does not exist in the new one-entry list, so the index goes back to 0.
  EXPECT_EQ(d.qualityLevel(), 0);
  EXPECT_FLOAT_EQ(d.currentQuality().resolutionScale, 1.0f);
  EXPECT_EQ(d.currentQuality().shadowMapSize, 0);
  EXPECT_EQ(d.currentQuality().msaa, 16);
  EXPECT_EQ(d.currentQuality().shadowTaps, 16) << "only 4 or 16 taps exist";
  d.setQualityLevels({});
  EXPECT_EQ(d.qualityLevels().size(), 1u) << "an empty list is refused";
}

DrawItem item(std::uint32_t mesh, bool isStatic, RVec3 at = {}, float alpha = 1) {
  DrawItem it;
  it.mesh = {mesh};
  it.model = RMat4::translation(at);
  it.material.baseColor.a = alpha;
  it.isStatic = isStatic;
  return it;
}

TEST(RenderBatching, OpaqueItemsShareDrawsBlendedDoNot) {
  // Positions in this list are the numbers expected below: 0 to 9 alternate between mesh 1 and 2,
  // 10 and 11 move, 12 and 13 blend, 14 has no known mesh, 15 is mirrored and 16 textured.
  std::vector<DrawItem> items;
  for (int i = 0; i < 10; ++i) items.push_back(item(1 + i % 2, true, {float(i), 0, 0}));  // two meshes
  items.push_back(item(1, false));  // moving props join their mesh's group
  items.push_back(item(1, false));
  items.push_back(item(1, true, {0, 0, -1}, 0.5f));  // near, blended
  items.push_back(item(1, true, {0, 0, -9}, 0.5f));  // far, blended
  items.push_back(item(7, true));                    // unknown mesh
  DrawItem mirrored = item(1, false);
  // A negative scale on one axis reverses the winding of the triangles, so this item cannot share
  // a draw with the unmirrored ones of its mesh.
  mirrored.model = RMat4::scale({-1, 1, 1});
  items.push_back(mirrored);
  DrawItem textured = item(1, true);
  textured.material.texture = {5};
  textured.castsShadow = false;
  items.push_back(textured);

  // Distances are taken from the origin here, so the blended item at z -9 goes before the one at z
  // -1, which can then blend over it.
  DrawBatches b = buildDrawBatches(items, {0, 0, 0}, [](MeshHandle m) { return m.id != 7; });
  EXPECT_EQ(b.skipped, 1);
  // One group per mesh, one mirrored group, one textured group.
  ASSERT_EQ(b.opaque.size(), 4u);
  EXPECT_EQ(b.opaque[0].items, (std::vector<std::uint32_t>{0, 2, 4, 6, 8, 10, 11})) << "in submission order";
  EXPECT_EQ(b.opaque[1].items.size(), 5u);
  EXPECT_TRUE(b.opaque[2].mirrored);
  EXPECT_EQ(b.opaque[2].items, (std::vector<std::uint32_t>{15}));
  EXPECT_EQ(b.opaque[3].texture.id, 5u);
  ASSERT_EQ(b.blended.size(), 2u);
  EXPECT_EQ(b.blended[0].items[0], 13u) << "farthest first";
  EXPECT_EQ(b.blended[1].items[0], 12u);
  int shadowItems = 0;
  for (const DrawBatch& s : b.shadow) shadowItems += int(s.items.size());
  EXPECT_EQ(shadowItems, 15) << "every known caster, the textured one opted out";
  EXPECT_EQ(b.shadow.size(), 2u) << "by mesh alone: mirrored, moving and blended casters included";
}

// add returns the draw a piece lands in. A piece may join an earlier draw of its state only if it
// overlaps nothing in the draws after that one, since it would otherwise appear beneath them.
TEST(RenderBatching, UiPiecesMoveAheadOnlyPastPiecesTheyDoNotOverlap) {
  enum : std::uint32_t { kFace, kLabel, kLock, kOther };
  UiBatcher b;
  // A row of six buttons, each a face, a label and a lock icon drawn over it; neighbours touch.
  for (int i = 0; i < 6; ++i) {
    const float x = 100.0f * float(i);
    EXPECT_EQ(b.add(kFace, {x, 0, 100, 100}), 0u);
    EXPECT_EQ(b.add(kLabel, {x + 10, 10, 80, 30}), 1u);
    EXPECT_EQ(b.add(kLock, {x + 30, 50, 40, 40}), 2u);
  }
  EXPECT_EQ(b.draws(), 3u) << "three draws for the row, not eighteen";
  // A face over the last lock must come after it; a label clear of the later draws still joins.
  EXPECT_EQ(b.add(kFace, {560, 60, 80, 80}), 3u);
  EXPECT_EQ(b.add(kLabel, {0, 200, 50, 20}), 1u);
  EXPECT_EQ(b.add(kOther, {550, 0, 10, 10}), 4u);
  // The lock covers x 555 to 565 and y 5 to 15, the piece before it x 550 to 560 and y 0 to 10.
  // Joining draw 2 would put it underneath, so it opens draw 5.
  EXPECT_EQ(b.add(kLock, {555, 5, 10, 10}), 5u) << "overlaps the piece just drawn";
  EXPECT_EQ(b.add(kLabel, {0, 0, 0, 0}), 1u) << "an empty piece touches nothing";
  ASSERT_EQ(b.draws(), 6u);
  EXPECT_EQ(b.state(3), std::uint32_t(kFace));
  b.clear();
  EXPECT_EQ(b.draws(), 0u);
  EXPECT_EQ(b.add(kLock, {0, 0, 100, 100}), 0u);
}

TEST(RenderUiGeometry, FillsCoverTheirShare) {
  UiQuad q;
  // The whole quad has an area of 6000, so a share of 0.3 is 1800.
  q.rect = {10, 20, 100, 60};
  // amount is what the quad is told, share the part of its area expected; they differ only for
  // None, which ignores the amount. The radial amounts are whole quarters, because on a quad that
  // is not square other angles need not cover an equal share of the area.
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    float share;
  } cases[] = {
      {FillMethod::None, FillOrigin::Left, 0.3f, 1},           {FillMethod::Horizontal, FillOrigin::Left, 0.3f, 0.3f},
      {FillMethod::Horizontal, FillOrigin::Right, 0.6f, 0.6f}, {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, 0.5f},
      {FillMethod::Radial360, FillOrigin::Top, 0.5f, 0.5f},    {FillMethod::Radial360, FillOrigin::Left, 0.25f, 0.25f},
      {FillMethod::Radial360, FillOrigin::Bottom, 1.0f, 1},    {FillMethod::Radial360, FillOrigin::Top, 0.0f, 0},
      {FillMethod::Radial360, FillOrigin::Right, 0.75f, 0.75f}};
  for (const Case& c : cases) {
    q.fill = c.method;
    q.fillOrigin = c.origin;
    q.fillAmount = c.amount;
    std::vector<UiVertex> tris;
    appendQuadTriangles(q, tris);
    EXPECT_NEAR(trianglesArea(tris), 6000 * c.share, 1.0f) << int(c.method) << " " << c.amount;
  }
}

TEST(RenderUiGeometry, RadialFillSweepsClockwiseFromTheOrigin) {
  UiQuad q;
  q.rect = {0, 0, 100, 100};
  q.fill = FillMethod::Radial360;
  q.fillOrigin = FillOrigin::Top;
  // A quarter is 90 degrees, from straight up round to the right.
  q.fillAmount = 0.25f;
  std::vector<UiVertex> tris;
  appendQuadTriangles(q, tris);
  for (const UiVertex& v : tris) {  // the upper right quarter on screen (y down)
    EXPECT_GE(v.x, 50 - 1e-3f);
    EXPECT_LE(v.y, 50 + 1e-3f);
  }
  q.fillClockwise = false;
  tris.clear();
  appendQuadTriangles(q, tris);
  for (const UiVertex& v : tris) EXPECT_LE(v.x, 50 + 1e-3f);

  // A rotated quad keeps its area and its texture corners.
  q.fill = FillMethod::None;
  q.rotationDegrees = 90;
  // The centre is (50, 10), so the top left corner sits at (-50, -10) from it. A clockwise quarter
  // with y down maps (x, y) to (-y, x), which gives (10, -50) and so (60, -40).
  q.rect = {0, 0, 100, 20};
  tris.clear();
  appendQuadTriangles(q, tris);
  EXPECT_NEAR(trianglesArea(tris), 2000, 0.5f);
  EXPECT_NEAR(tris[0].x, 60, 1e-3f);  // top-left corner turned a quarter clockwise about the centre
  EXPECT_NEAR(tris[0].y, -40, 1e-3f);
  EXPECT_FLOAT_EQ(tris[0].u, 0);
}

TEST(RenderCulling, OnlyBoxesWhollyBeyondOnePlaneAreOutside) {
  // Camera at the origin looking down -z, 90 degrees, near 0.5, far 50.
  const RMat4 viewProj = RMat4::perspective(90, 1, 0.5f, 50) * RMat4::lookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  const mesh::Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  struct Case {
    RVec3 at;
    bool outside;
    const char* what;
  };
  // At 90 degrees the view reaches as far to each side as it is deep. The box at z -5 extends back
  // to -5.5, where the limit is 5.5: at x 5.4 its left side is at 4.9 and inside, at x 6.1 it is
  // at 5.6 and outside.
  const Case cases[] = {
      {{0, 0, -5}, false, "in front"},
      {{0, 0, 5}, true, "behind the camera"},
      {{0, 0, -60}, true, "past the far plane"},
      {{5.4f, 0, -5}, false, "its near edge pokes into the view at the right"},
      {{6.1f, 0, -5}, true, "just right of the view"},
      {{0, -6.1f, -5}, true, "just below the view"},
      {{0, 0, 0}, false, "around the eye: crosses the near plane"},
      {{-20, 0, 20}, true, "behind and to the left"},
      {{0, 0, -50}, false, "straddles the far plane"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outsideClipVolume(viewProj * RMat4::translation(c.at), unit), c.outside) << c.what;

  // A box that crosses a corner of the view without any corner inside it is kept: no single
  // plane has all eight corners beyond it.
  EXPECT_FALSE(outsideClipVolume(viewProj * RMat4::trs({0, 0, -5}, {}, {30, 0.2f, 0.2f}), unit));
  // The same test with the sun's orthographic box.
  const RMat4 sun = RMat4::ortho(-2, 2, -2, 2, 0, 10) * RMat4::lookAt({0, 5, 0}, {0, 0, 0}, {0, 0, -1});
  // The sun's box ends at x 2; the unit box has its left side at 1.9 here and at 2.1 on the next
  // line.
  EXPECT_FALSE(outsideClipVolume(sun * RMat4::translation({2.4f, 0, 0}), unit));
  EXPECT_TRUE(outsideClipVolume(sun * RMat4::translation({2.6f, 0, 0}), unit));

  // Shadows: a box behind the camera casting forward reaches the view; casting backward, or onto
  // nothing (no receiver where its shadow goes), it does not.
  const mesh::Bounds floor{{-50, -0.01f, -50}, {50, 0.01f, 50}}, post{{-0.5f, 0, 3}, {0.5f, 2, 4}};
  EXPECT_TRUE(shadowMayReachView(viewProj, post, {0, -20, -20}, floor, 0.1f));
  EXPECT_FALSE(shadowMayReachView(viewProj, post, {0, -20, 20}, floor, 0.1f));
  // The receiver lies at z 40 to 50, while the shadow of a post at z 3 to 4 moves towards smaller
  // z.
  EXPECT_FALSE(shadowMayReachView(viewProj, post, {0, -20, -20}, {{-50, -0.01f, 40}, {50, 0.01f, 50}}, 0.1f));

  std::vector<DrawBatch> batches{{{1}, {}, false, {0, 1, 2, 3}}, {{2}, {}, false, {4}}};
  keepItems(batches, [](std::uint32_t i) { return i % 2 == 0; });
  EXPECT_EQ(batches[0].items, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(batches[1].items, (std::vector<std::uint32_t>{4}));
}

TEST(RenderShadowFit, CoversTheSceneNearTheCamera) {
  LightDesc light;
  CameraDesc cam;
  cam.view = RMat4::lookAt({4, 4, 6}, {0, 0, 0}, {0, 1, 0});
  std::vector<mesh::Bounds> scene{{{-3, 0, -3}, {3, 0.01f, 3}}, {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}}};
  ShadowFit fit = fitShadow(light, cam, 16.0f / 9, scene, 1024);
  ASSERT_TRUE(fit.valid);
  for (const mesh::Bounds& b : scene)
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the side per axis: i = 5 takes max x, min y and max z.
      RVec3 p{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
      RVec3 c = transformPoint(fit.viewProj, p);
      EXPECT_LE(std::fabs(c.x), 1.0f);
      EXPECT_LE(std::fabs(c.y), 1.0f);
      EXPECT_LE(std::fabs(c.z), 1.0f);
    }
  // The floor is 6 by 6 with a diagonal of about 8.5, so a map 12 units wide is enough whichever
  // way the light turns it.
  EXPECT_LT(fit.texelWorld, 12.0f / 1024) << "the map hugs a small scene";

  // A scene far behind the camera's region has nothing to shadow in view.
  light.shadowDistance = 10;
  std::vector<mesh::Bounds> far{{{500, 0, 500}, {501, 1, 501}}};
  EXPECT_FALSE(fitShadow(light, cam, 1.5f, far, 1024).valid);
}

TEST(RenderShadowFit, SmallCameraMovesShiftTheMapByWholeTexels) {
  LightDesc light;
  std::vector<mesh::Bounds> scene{{{-50, 0, -50}, {50, 2, 50}}};
  CameraDesc a, b;
  a.view = RMat4::lookAt({0, 5, 8}, {0, 0, 0}, {0, 1, 0});
  b.view = RMat4::lookAt({0.013f, 5, 8}, {0.013f, 0, 0}, {0, 1, 0});
  ShadowFit fa = fitShadow(light, a, 1.5f, scene, 2048), fb = fitShadow(light, b, 1.5f, scene, 2048);
  ASSERT_TRUE(fa.valid && fb.valid);
  // Shifts can be counted in texels only if both maps have texels of one size.
  ASSERT_FLOAT_EQ(fa.texelWorld, fb.texelWorld);
  RVec3 pa = transformPoint(fa.viewProj, {1, 0, 1}), pb = transformPoint(fb.viewProj, {1, 0, 1});
  // Clip space is 2 wide, so a difference of 0.001 is 0.0005 of the map, or 1.024 texels.
  float texelsX = (pa.x - pb.x) * 0.5f * 2048;
  // A shift by part of a texel would sample shadow edges anew on each small camera move and make
  // them flicker. A shift of 0 passes too.
  EXPECT_NEAR(texelsX, std::round(texelsX), 0.02f);
}

TEST(RenderNullDevice, CountsWhatTheGlDeviceWouldDraw) {
  NullRenderDevice d;
  LogCapture log;
  MeshHandle box = d.createMesh(mesh::box());
  MeshData broken = mesh::box();
  // The box has 36 indices; one more makes 37, which is no multiple of 3.
  broken.indices.push_back(999);
  EXPECT_FALSE(d.createMesh(broken).valid());
  EXPECT_EQ(log.count("mesh rejected"), 1);
  // 2 by 2 texels at 4 bytes each need 16 bytes, so 15 are refused.
  EXPECT_FALSE(d.createTexture(2, 2, std::vector<std::uint8_t>(15)).valid());
  TextureHandle tex = d.createTexture(2, 2, std::vector<std::uint8_t>(16));
  EXPECT_TRUE(tex.valid());

  FrameDesc f;
  for (int i = 0; i < 60; ++i) f.items.push_back(item(box.id, true, {float(i), 0, 0}));
  f.items.push_back(item(box.id, false));
  f.items.push_back(item(12345, false));
  f.camera.clearColor = {1, 0, 0, 1};
  d.setQualityLevel(1);
  d.beginFrame(64, 32);
  d.submit(f);
  d.present();
  RenderStats s = d.stats();
  EXPECT_EQ(s.sceneDrawCalls, 1) << "the moving box joins the static boxes";
  EXPECT_EQ(s.shadowDrawCalls, 1);
  // 60 static boxes and the moving one; the item with id 12345 is the one skipped.
  EXPECT_EQ(s.itemsDrawn, 61);
  EXPECT_EQ(s.itemsSkipped, 1);
  EXPECT_EQ(s.triangles, 61 * 12);
  EXPECT_EQ(d.framesPresented(), 1);
  EXPECT_EQ(d.lastFrame().items.size(), 62u);
  RImage img = d.readPixels();
  EXPECT_EQ(img.width, 64);
  EXPECT_FLOAT_EQ(img.pixel(5, 5).r, 1);

  d.destroyMesh(box);
  EXPECT_FALSE(d.hasMesh(box));
  d.beginFrame(64, 32);
  // The frame still carries the old handle in 61 items, and the unknown one makes 62.
  d.submit(f);
  d.present();
  EXPECT_EQ(d.stats().itemsSkipped, 62) << "items of a destroyed mesh are skipped";
}

TEST(RenderNullDevice, MissingFontMeasuresEmpty) {
  NullRenderDevice d;
  LogCapture log;
  EXPECT_FALSE(d.loadFont("/nonexistent/font.ttf"));
  EXPECT_EQ(log.count("font"), 1);
  // With no font loaded, measuring gives a zero size instead of failing.
  RVec2 size = d.measureText("Collected", 28);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
}

}  // namespace
}  // namespace cr
