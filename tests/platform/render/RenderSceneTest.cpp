// Scenes turned into frames, headless: what the RenderSystem hands the counting device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/headless/NullRenderDevice.h"
#include "platform/png/PngReader.h"
#include "platform/png/PngWriter.h"
#include "platform/render/Render.h"
#include "platform/render/Sprites.h"
#include "platform/render/internal/FpsCounter.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "support/SceneWorld.h"
#include "support/TempDir.h"

namespace cr {
namespace {

// Wires a world, a RenderSystem and a NullRenderDevice together. A test loads a scene with load(),
// calls frame() and inspects the FrameDesc the device was handed. device and render are plain
// views: owned holds the RenderSystem and the device was moved into that, so neither pointer may
// be used once owned is gone.
struct RenderWorld : test::SceneWorld {
  NullRenderDevice* device = nullptr;
  RenderSystem* render = nullptr;
  // Destroyed after the destructor body and before the SceneWorld base, so the render system is
  // still alive when the body detaches it from the world.
  std::unique_ptr<RenderSystem> owned;

  // The loaders go in here, before a test can load a scene that needs them. The sprite loader gets
  // no size reader, unlike the store in PngSpritesAreDecodedOnFirstUse.
  RenderWorld() {
    assets.setLoader(Material::kAssetKind, loadMaterialAsset);
    assets.setLoader(Mesh::kAssetKind, loadMeshAsset);
    installSpriteLoader(assets, readPng);
    auto d = std::make_unique<NullRenderDevice>();
    // Taken before the move below, which leaves d null.
    device = d.get();
    owned = std::make_unique<RenderSystem>(std::move(d), "");
    render = owned.get();
    world.addSystem(render);
    // Tests that name "Paint" compare drawn colours with these 0.2, 0.4, 0.6 channels, so changing
    // them here breaks those expectations.
    content.write("materials/Paint.json", R"({"color": [0.2, 0.4, 0.6, 1], "smoothness": 0.7})");
  }
  // Objects are cleared first, then the system is unregistered while it still exists. The world
  // belongs to the base and outlives owned, so without removeSystem it would be left holding a
  // pointer to a destroyed system.
  ~RenderWorld() {
    world.clear();
    world.removeSystem(render);
  }
  // Loads under the fixed scene name "S" and returns false when the load fails, as it does for a
  // missing material or sprite.
  bool load(const std::string& json) {
    scene("S", json);
    return world.loadSceneNow("S");
  }
  // By name, hidden objects included.
  GameObject* object(const std::string& name) const {
    // If several objects share a name, the first in allObjects() order is returned; no match gives
    // null.
    for (GameObject* o : world.allObjects())
      if (o->name() == name) return o;
    return nullptr;
  }
  // Steps the world once, then asks the device for the result. Reading is what gets a frame built,
  // so frames() alone leaves framesRendered() unchanged. The return value is a reference, so copy
  // out whatever must be compared after a later call.
  const FrameDesc& frame() {
    frames(1);
    return device->lastFrame();
  }
};

// Sits 5 units behind the origin and 1 above it. Scenes splice this text in as their first object
// and continue with a comma, so it must end at its closing brace.
const char* kCamera = R"({"name": "Main Camera", "position": [0, 1, -5], "components": [{"type": "Camera"}]})";

// material() gives a renderer its own copy to change, while sharedMaterial() keeps returning the
// asset. A and B start from the same asset, so a change leaking through it would show up in B's
// draw item.
TEST(RenderScene, MaterialInstancesBelongToTheirRenderer) {
  RenderWorld w;
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Paint"]}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Paint"]}]}]})"));
  auto* a = w.world.find("A")->getComponent<MeshRenderer>();
  auto* b = w.world.find("B")->getComponent<MeshRenderer>();
  ASSERT_EQ(a->sharedMaterial(0), b->sharedMaterial(0));

  // The named property and the color field are set to different values, red and green, to show
  // that they travel separately: green arrives as baseColor and red under kPropColor.
  a->material(0)->setColor(matprop::kPropColor, {1, 0, 0, 1});
  a->material(0)->color = {0, 1, 0, 1};
  const FrameDesc& f = w.frame();
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items[0].material.baseColor, (RColor{0, 1, 0, 1}));
  EXPECT_EQ(f.items[0].material.color(matprop::kPropColor), (RColor{1, 0, 0, 1}));
  EXPECT_EQ(f.items[1].material.baseColor, (RColor{0.2f, 0.4f, 0.6f, 1}));
  // Nothing was set by name on B, so the lookup comes back empty rather than with the base colour.
  EXPECT_FALSE(f.items[1].material.color(matprop::kPropColor));
  EXPECT_EQ(a->sharedMaterial(0)->color, (Color{0.2f, 0.4f, 0.6f, 1}));

  // The list round trip keeps the instance; swapping in an asset drops it.
  Material* inst = a->material(0);
  std::vector<Material*> list = a->getMaterials();
  // The list now holds A's own instance in slot 0 and the plain asset in slot 1, so setMaterials
  // has to tell the two kinds apart.
  list.push_back(b->sharedMaterial(0));
  a->setMaterials(list);
  EXPECT_EQ(a->material(0), inst);
  EXPECT_EQ(a->sharedMaterial(1), b->sharedMaterial(0));
  a->setSharedMaterial(0, b->sharedMaterial(0));
  EXPECT_EQ(a->drawnMaterial(0), b->sharedMaterial(0));
}

// Three objects stay out of the frame for two reasons: Parent is inactive, which also hides Child,
// and the renderer on Off is disabled. That leaves Shown as the single item.
TEST(RenderScene, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  RenderWorld w;
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Shown", "position": [1, 2, 3], "components": [{"type": "MeshRenderer", "mesh": "sphere", "isStatic": true}]},
    {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]}]})"));
  const FrameDesc& f = w.frame();
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_TRUE(f.items[0].isStatic);
  // Engine +Z is the device's -Z.
  RVec3 p = transformPoint(f.items[0].model, {0, 0, 0});
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, -3);

  // Parent is inactive, so it is fetched through object(), which covers hidden objects. Activating
  // it brings in Child's renderer, making two items; hiding Shown afterwards leaves Child alone.
  w.object("Parent")->setActive(true);
  EXPECT_EQ(w.frame().items.size(), 2u);
  w.world.find("Shown")->setActive(false);
  EXPECT_EQ(w.frame().items.size(), 1u);
}

TEST(RenderScene, RenderersMadeDestroyedOrReshapedShowInTheNextFrameBuiltWhenRead) {
  RenderWorld w;
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "A", "components": [{"type": "MeshRenderer"}]},
    {"name": "B", "components": [{"type": "MeshRenderer"}]}]})"));
  const FrameDesc& first = w.frame();
  ASSERT_EQ(first.items.size(), 2u);
  // Copied by value, so the comparisons further down do not depend on what first refers to after
  // another frame.
  const MeshHandle box = first.items[0].mesh;
  EXPECT_EQ(first.items[1].mesh.id, box.id);  // one upload for both boxes

  // Frames nobody reads are not built.
  const int built = w.render->framesRendered();
  w.frames(5);
  EXPECT_EQ(w.render->framesRendered(), built);

  // Three kinds of change are made between two reads: B is removed, A changes its mesh in place
  // and C is new. The single read that follows must pick up all three in one build.
  w.world.destroy(w.world.find("B"));
  w.world.find("A")->getComponent<MeshRenderer>()->mesh = "sphere";
  w.world.createObject("C")->addComponent<MeshRenderer>()->mesh = "cylinder";
  const FrameDesc& f = w.frame();
  EXPECT_EQ(w.render->framesRendered(), built + 1);
  ASSERT_EQ(f.items.size(), 2u);  // A then C, in creation order
  EXPECT_NE(f.items[0].mesh.id, box.id);
  EXPECT_NE(f.items[1].mesh.id, box.id);
  EXPECT_NE(f.items[0].mesh.id, f.items[1].mesh.id);
  // Box, sphere and cylinder. The box still counts although no renderer uses it any more.
  EXPECT_EQ(w.device->meshCount(), 3);
}

// "Main Camera" wins by its name although Other has the higher depth. The two are told apart by
// postProcessing, which is set on the main one and left at its default on Other.
TEST(RenderScene, CameraSeesWhatIsAheadWithPositiveXOnTheRight) {
  RenderWorld w;
  ASSERT_TRUE(w.load(R"({"objects": [
    {"name": "Other", "components": [{"type": "Camera", "depth": 5}]},
    {"name": "Main Camera", "position": [0, 0, -10], "rotation": [0, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 50, "postProcessing": true, "backgroundColor": [0, 0, 1, 1]}]}]})"));
  const FrameDesc& f = w.frame();
  EXPECT_TRUE(f.camera.postProcessing);
  EXPECT_EQ(f.camera.clearColor, (RColor{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(f.camera.fovYDegrees, 50);
  // Built the way a device would build it: the view is applied first, then the projection for a
  // 16:9 target. Points must already be in device space, so the lambda below converts them with
  // toDevicePoint.
  const RMat4 vp = projectionMatrix(f.camera, 16.f / 9.f) * f.camera.view;
  auto ndc = [&](Vec3 p) { return transformPoint(vp, toDevicePoint(p)); };
  EXPECT_NEAR(ndc({0, 0, 0}).x, 0, 1e-5);
  EXPECT_NEAR(ndc({0, 0, 0}).y, 0, 1e-5);
  // With a 50 degree vertical field of view and a distance of 10, one unit to the right lands near
  // 1 / (10 * tan 25° * 16/9) = 0.12, and one unit up near 0.21. The 0.05 bound therefore checks
  // the direction and leaves room to spare.
  EXPECT_GT(ndc({1, 0, 0}).x, 0.05f);  // the world's right is the screen's right
  EXPECT_GT(ndc({0, 1, 0}).y, 0.05f);
  EXPECT_LT(std::fabs(ndc({0, 0, 0}).z), 1.f);  // in front, inside the depth range

  // Without "Main Camera", the enabled camera of highest depth.
  w.object("Main Camera")->setActive(false);
  EXPECT_FALSE(w.frame().camera.postProcessing);
}

// Follows layout values through to pixels. Layout coordinates grow upwards from the bottom-left
// while device rectangles are measured from the top-left, so each y is the screen height minus the
// element's top edge.
TEST(RenderScene, ImagesAndTextsFlipToTopLeftPixelsWithFillColourAndOrder) {
  RenderWorld w;
  w.world.screen() = {960, 540};  // half the reference layout: everything at scale 0.5
  ASSERT_TRUE(w.load(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "RectTransform"}],
     "children": [{"name": "Over", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Gauge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 200], "sizeDelta": [300, 80]},
        {"type": "Image", "sprite": "coin", "color": [1, 0.5, 0, 0.8], "fillMethod": 4, "fillAmount": 0.25, "fillOrigin": 2}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [400, 100]},
        {"type": "Text", "text": "<size=28px>12</size> FPS", "fontSize": 40, "alignment": 2}]},
      {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image", "sprite": "pill"}]}]}]})"));
  const FrameDesc& f = w.frame();
  // Gauge, Label, Button and Over; Hidden is inactive and yields no item.
  ASSERT_EQ(f.ui.items.size(), 4u);
  // Canvas order 0 first, in hierarchy order; the canvas of order 2 on top.
  const auto& gauge = std::get<UiQuad>(f.ui.items[0]);
  EXPECT_FLOAT_EQ(gauge.rect.x, 50);
  EXPECT_FLOAT_EQ(gauge.rect.y, 540 - (100 + 40));  // bottom-left (50, 100), 150 x 40
  EXPECT_FLOAT_EQ(gauge.rect.w, 150);
  EXPECT_FLOAT_EQ(gauge.rect.h, 40);
  EXPECT_EQ(gauge.color, (RColor{1, 0.5f, 0, 0.8f}));
  // The scene gives plain numbers: fillMethod 4 becomes Radial360 and fillOrigin 2 becomes Top.
  EXPECT_EQ(gauge.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(gauge.fillAmount, 0.25f);
  EXPECT_EQ(gauge.fillOrigin, FillOrigin::Top);
  EXPECT_TRUE(gauge.texture.valid());

  // std::get throws if the item is of the other kind, so this also checks that a Text component
  // became a UiText.
  const auto& label = std::get<UiText>(f.ui.items[1]);
  // Markup is passed on as written, and the 28px inside the tag is not scaled, while the
  // component's font size goes from 40 to 20.
  EXPECT_EQ(label.text, "<size=28px>12</size> FPS");
  EXPECT_FLOAT_EQ(label.fontSizePx, 20);
  // Anchored and pivoted at the top-right corner, the 400 x 100 box becomes 200 x 50 and its left
  // edge falls at 960 - 200 = 760.
  EXPECT_FLOAT_EQ(label.rect.x, 960 - 200);
  EXPECT_FLOAT_EQ(label.rect.y, 0);
  EXPECT_EQ(label.align, TextAlign::Right);
  EXPECT_EQ(label.valign, TextVAlign::Top);

  const auto& button = std::get<UiQuad>(f.ui.items[2]);
  EXPECT_FLOAT_EQ(button.cornerRadius, 25);  // a pill: half its 50 px height
  // The pill shape comes from the corner radius alone, so no texture is attached.
  EXPECT_FALSE(button.texture.valid());
  EXPECT_FLOAT_EQ(std::get<UiQuad>(f.ui.items[3]).rect.w, 50);  // "Over", default 100 x 100
}

TEST(RenderScene, RotatedImagesTurnAboutTheirPivot) {
  RenderWorld w;
  ASSERT_TRUE(
      w.load(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Wheel", "rotation": [0, 0, 90], "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
        {"type": "Image"}]}]}]})"));
  // at() throws on an empty list, where operator[] would be undefined.
  const auto& q = std::get<UiQuad>(w.frame().ui.items.at(0));
  // A quarter turn counter-clockwise about the bottom-left corner puts the centre at (-50, 100)
  // from the bottom-left of the screen; the device turns clockwise, so -90.
  EXPECT_FLOAT_EQ(q.rotationDegrees, -90);
  // The centre is compared because turning the quad about its own centre leaves that point in
  // place. Unrotated it lies at (100, 50) from the pivot, and a quarter turn takes it to (-50,
  // 100).
  EXPECT_NEAR(q.rect.x + q.rect.w / 2, -50, 1e-3);
  EXPECT_NEAR(q.rect.y + q.rect.h / 2, 1080 - 100, 1e-3);
}

// A material or sprite that does not exist stops the load, and the log must name both the asset
// and the object that asked for it. Files that exist but cannot be read are treated differently,
// as the next test shows.
TEST(RenderScene, MissingContentFailsTheLoadNamingIt) {
  struct Case {
    const char* component;
    const char* says;
  };
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "materials": ["NoSuchPaint"]})", "missing material 'NoSuchPaint'"},
      {R"({"type": "Image", "sprite": "no_such_icon"})", "missing sprite 'no_such_icon'"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world and its own log, so one failure cannot satisfy the checks of
    // the next.
    RenderWorld w;
    LogCapture log;
    EXPECT_FALSE(w.load(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}"));
    EXPECT_TRUE(log.contains(c.says)) << c.says;
    EXPECT_TRUE(log.contains("Thing")) << c.says;
  }
}

// Damaged material and sprite files, and a mesh name that cannot be resolved, do not fail the
// load. The renderers concerned are drawn in unlit magenta, which the loop below checks on all
// four items.
TEST(RenderScene, BrokenFilesGiveStandInsWithOneLogLine) {
  RenderWorld w;
  w.content.write("materials/Bad.json", R"({"color": [1, 0, "red"]})");
  w.content.write("sprites/broken.png", "not a png at all");
  LogCapture log;
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Bad"]}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Bad"]}]},
    {"name": "M", "components": [{"type": "MeshRenderer", "mesh": "NoSuchModel"}]},
    {"name": "N", "components": [{"type": "MeshRenderer", "mesh": "NoSuchModel"}]},
    {"name": "C", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "broken"}]}]}]})"));
  const FrameDesc& f = w.frame();
  ASSERT_EQ(f.items.size(), 4u);
  for (const DrawItem& it : f.items) {
    EXPECT_EQ(it.material.baseColor, (RColor{1, 0, 1, 1}));
    EXPECT_TRUE(it.material.unlit);
  }
  // Bad and NoSuchModel are each used by two objects, yet each is reported once.
  EXPECT_EQ(log.count("material 'Bad'"), 1);
  EXPECT_EQ(log.count("mesh 'NoSuchModel'"), 1);
  EXPECT_EQ(log.count("sprite 'broken'"), 1);
  ASSERT_EQ(f.ui.items.size(), 1u);
  EXPECT_FALSE(std::get<UiQuad>(f.ui.items[0]).texture.valid());  // drawn as a plain quad
  w.frames(3);
  EXPECT_EQ(log.count("NoSuchModel"), 1);
}

// Works on its own store instead of a RenderWorld, because it needs the size reader that makes
// late decoding possible.
TEST(RenderScene, PngSpritesAreDecodedOnFirstUse) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.file("sprites"));
  RImage picture{3, 2, {}};
  // Six pixels for the 3 x 2 picture. Red runs 0, 40, up to 200, which still fits a byte, so each
  // pixel differs and a mix-up in their order would be noticed.
  for (int i = 0; i < 6; ++i) picture.rgba.insert(picture.rgba.end(), {std::uint8_t(40 * i), 7, 200, 255});
  ASSERT_TRUE(writePng(dir.file("sprites/good.png"), picture));
  // The same file with its pixel data damaged: the header still reads, the pixels do not.
  std::ifstream in(dir.file("sprites/good.png"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // Chunk data starts right after the four letters of the type, and the last 12 bytes are the
  // empty IEND chunk: length, type and checksum, 4 bytes each. Everything between is inverted, so
  // the size in the header stays readable.
  for (std::size_t i = idat + 4; i < bytes.size() - 12; ++i) bytes[i] = char(~bytes[i]);
  dir.write("sprites/damaged.png", bytes);

  AssetStore store(dir.path());
  // With readPngSize supplied, get() fills in width and height but leaves rgba empty until
  // pixels() is called.
  installSpriteLoader(store, readPng, readPngSize);
  Sprite* good = store.get<Sprite>("good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->width, 3);
  EXPECT_EQ(good->height, 2);
  EXPECT_TRUE(good->rgba.empty());  // not decoded yet
  EXPECT_EQ(good->pixels(), picture.rgba);

  Sprite* damaged = store.get<Sprite>("damaged");
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->width, 3);
  // Started after get(), so the one line counted below must come from the failed decode in
  // pixels().
  LogCapture log;
  EXPECT_TRUE(damaged->pixels().empty());  // drawn blank, as a file that fails at load is
  // The failed decode also resets the size read earlier from the header. Later calls return empty
  // again without logging a second time.
  EXPECT_EQ(damaged->width, 0);
  EXPECT_EQ(log.count("sprite 'damaged'"), 1);
  EXPECT_TRUE(damaged->pixels().empty());
  EXPECT_EQ(log.count("sprite 'damaged'"), 1);
}

// Three parts share two slots, so the sphere and the rounded box are merged into submesh 0 and the
// cylinder becomes submesh 1. Each submesh is one upload and one draw, with the material of the
// same index.
TEST(RenderScene, MeshFilesGiveOneDrawPerMaterialSlot) {
  RenderWorld w;
  w.content.write("materials/Glass.json", R"({"color": [0, 0, 0, 0.5]})");
  w.content.write("meshes/Toy.json", R"({"parts": [
    {"shape": "roundedBox", "size": [2, 1, 4], "slot": 0},
    {"shape": "cylinder", "center": [0, 1, 0], "rotation": [0, 0, 90], "slot": 1},
    {"shape": "sphere", "center": [0, 2, 0], "slot": 0}]})");
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Toy", "components": [{"type": "MeshRenderer", "mesh": "Toy", "materials": ["Paint", "Glass"]}]}]})"));
  const FrameDesc& f = w.frame();
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items[0].material.baseColor, (RColor{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(f.items[1].material.baseColor.a, 0.5f);
  EXPECT_EQ(w.device->meshCount(), 2);
  Mesh* m = w.assets.get<Mesh>("Toy");
  ASSERT_TRUE(m);
  // The sphere is centred at y = 2 and reaches half a unit higher. The z bound of 2 is half the
  // box's length of 4, so together the two checks show that both parts ended up in this submesh.
  EXPECT_NEAR(mesh::bounds(m->submeshes[0]).max.y, 2.5f, 1e-4);  // the sphere on top
  EXPECT_NEAR(mesh::bounds(m->submeshes[0]).max.z, 2.f, 1e-4);
  // The signed volume turns negative when triangles face inward.
  EXPECT_GT(mesh::signedVolume(m->submeshes[0]), 0);  // still wound outward
}

// Every variation is set to 0, so the height and the time of death can be worked out by hand.
TEST(RenderScene, ParticlesBurstFallAndDie) {
  RenderWorld w;
  ASSERT_TRUE(w.load(std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Confetti", "position": [0, 1, 0], "components": [{"type": "ParticleEmitter", "count": 40, "lifetime": 1,
      "lifetimeVariation": 0, "speed": 6, "speedVariation": 0, "spread": 10, "gravity": 1, "drag": 0, "colors": [[1, 0, 0, 1], [0, 0, 1, 1]]}]}]})"));
  auto* e = w.world.find("Confetti")->getComponent<ParticleEmitter>();
  // Nothing is emitted before Play(), and an emitter without live particles adds no batch to the
  // frame.
  EXPECT_TRUE(w.frame().particles.empty());
  e->Play();
  w.frames(30);  // half a second: up at first, then falling
  // Read straight from the device, because w.frame() would advance the world by another step.
  const FrameDesc& f = w.device->lastFrame();
  ASSERT_EQ(f.particles.size(), 1u);
  ASSERT_EQ(f.particles[0].particles.size(), 40u);
  for (const Particle& p : f.particles[0].particles) {
    EXPECT_TRUE(p.color.r == 1 || p.color.b == 1);
    // Starting from y = 1, a rise of about 1.7 gives 2.7, between the two bounds; the 10 degree
    // spread lowers it only slightly.
    EXPECT_GT(p.position.y, 2.f);  // about 6 m/s up against gravity for 0.5 s: 1.7 m higher
    EXPECT_LT(p.position.y, 3.f);
  }
  // 65 steps in total, a little over the one-second lifetime at 60 steps a second.
  w.frames(35);
  EXPECT_EQ(e->aliveCount(), 0);
  EXPECT_TRUE(w.device->lastFrame().particles.empty());
}

TEST(RenderScene, QualityLevelReachesTheDevice) {
  RenderWorld w;
  ASSERT_TRUE(w.load(R"({"objects": []})"));
  QualitySettings* q = QualitySettings::of(w.world);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->qualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_TRUE(q->setQualityLevel(2));
  // The device is checked after a step, since the system passes the level on while the world runs.
  w.frames(1);
  EXPECT_EQ(w.device->qualityLevel(), 2);
  LogCapture log;
  // With three levels the valid indices are 0 to 2. An index outside them is refused, logged once,
  // and leaves the current level alone.
  EXPECT_FALSE(q->setQualityLevel(3));
  EXPECT_EQ(log.count("quality level 3"), 1);
  EXPECT_EQ(q->qualityLevel(), 2);
  q->setTargetFrameRate(30);
  EXPECT_EQ(q->targetFrameRate(), 30);
}

TEST(RenderScene, FpsCounterShowsTheRateOfEachSpan) {
  RenderWorld w;
  ASSERT_TRUE(w.load(R"({"objects": [{"name": "Fps", "components": [{"type": "Text"}, {"type": "FpsCounter"}]}]})"));
  auto* c = w.world.find("Fps")->getComponent<FpsCounter>();
  auto* t = w.world.find("Fps")->getComponent<Text>();
  // 31 calls add up to slightly more than a second, so rounding in the float sum cannot keep a
  // one-second span from ending.
  for (int i = 0; i < 31; ++i) c->count(1.f / 30.f);
  EXPECT_EQ(t->text, "30 FPS");
  // 5 frames in exactly 2 s with a 2 s span: 2.5 rounds to the even 2.
  GameObject* o = w.world.createObject("Fps2");
  auto* t2 = o->addComponent<Text>();
  auto* c2 = o->addComponent<FpsCounter>();
  c2->pollingTime = 2;
  // These sum to 1.5 s, short of the 2 s span, so the text is still empty. One more 0.5 reaches 2
  // exactly, as all the values are exact in binary.
  for (float dt : {0.25f, 0.25f, 0.5f, 0.5f}) c2->count(dt);
  EXPECT_EQ(t2->text, "");
  c2->count(0.5f);
  EXPECT_EQ(t2->text, "2 FPS");
}

TEST(RenderScene, ProceduralSpritesExistByNameOnly) {
  for (const char* n :
       {"steering_wheel", "accelerator", "brake", "gear_forward", "gear_backward", "coin", "lock", "rug"}) {
    auto s = makeProceduralSprite(n);
    ASSERT_TRUE(s) << n;
    // pixels() is called before rgba is read below; the buffer holds four bytes per pixel.
    ASSERT_EQ(s->pixels().size(), std::size_t(s->width) * std::size_t(s->height) * 4) << n;
    int opaque = 0;
    // Starts at index 3 and steps by 4 to visit just the alpha bytes, counting pixels that are
    // more than half opaque. A blank picture would fail the check.
    for (std::size_t i = 3; i < s->rgba.size(); i += 4) opaque += s->rgba[i] > 128;
    EXPECT_GT(opaque, 100) << n;
  }
  EXPECT_FALSE(makeProceduralSprite("no_such_icon"));
  RenderWorld w;
  // A name that leads out of the sprite folder gives no sprite.
  EXPECT_FALSE(w.assets.get<Sprite>("../materials/Paint"));
}

}  // namespace
}  // namespace cr
