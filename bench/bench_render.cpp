// Frame time of the GL device on a fixed room of ~60 props, a toy car, confetti and a HUD, at
// 1280x720 offscreen, per quality level and post-processing switch. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
// Without one it prints why and exits 0. `--png=PATH` also writes one frame (High, post on).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/gfx/MeshPrimitives.h"
#include "platform/png/PngWriter.h"
#include "platform/sdl/GlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"

namespace cr {
namespace {

// Also the space the HUD is laid out in: its right and bottom elements are placed by subtracting
// from these.
constexpr int kW = 1280, kH = 720;

// The order matters on teardown: the device is declared after the window and so is destroyed
// first, while the window it draws to still exists.
struct Bench {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  FrameDesc frame;
};
// Benchmark functions receive only their State, so main hands the setup over here. It must be set
// before the benchmarks run, as BM_RenderFrame does not check it.
Bench* g_bench = nullptr;

// Six entries, a number that addParticles (i % 6) and the colour pick in buildRoom (0 to 5.99,
// truncated) both rely on.
const RColor kPalette[] = {RColor::fromBytes(235, 64, 52),   RColor::fromBytes(250, 190, 40),
                           RColor::fromBytes(60, 150, 230),  RColor::fromBytes(90, 190, 90),
                           RColor::fromBytes(240, 240, 235), RColor::fromBytes(170, 90, 200)};

// The player's car: dynamic parts with a glossy paint.
void addCar(FrameDesc& f, MeshHandle box, MeshHandle wheel) {
  DrawItem body;
  body.mesh = box;
  body.model = RMat4::trs({0, 0.32f, 0}, {}, {0.9f, 0.3f, 1.6f});
  body.material.setColor(matprop::kPaintColor, RColor::fromBytes(30, 120, 230));
  body.material.setFloat(matprop::kPaintSmoothness, 0.85f);
  body.material.setFloat(matprop::kPaintMetalness, 0.3f);
  body.material.setFloat(matprop::kPaintSaturation, 1.1f);
  f.items.push_back(body);
  // Copies the body's mesh and paint; only the placement differs. It starts at 0.44, slightly
  // below the body's top at 0.47, so no gap shows.
  DrawItem cabin = body;
  cabin.model = RMat4::trs({0, 0.58f, -0.1f}, {}, {0.75f, 0.28f, 0.8f});
  f.items.push_back(cabin);
  for (int i = 0; i < 4; ++i) {
    DrawItem w;
    w.mesh = wheel;
    // The low bit of i picks the side and the high bit the end: wheel 0 is at (-0.48, -0.52),
    // wheel 3 at (0.48, 0.52). The quarter turn lays the cylinder's axis across the car, and a
    // centre at half the 0.34 diameter rests it on the floor.
    w.model = RMat4::trs({i % 2 ? 0.48f : -0.48f, 0.17f, i / 2 ? 0.52f : -0.52f}, RQuat::axisAngle({0, 0, 1}, 90),
                         {0.34f, 0.16f, 0.34f});
    w.material.baseColor = RColor::fromBytes(30, 30, 34);
    w.material.smoothness = 0.3f;
    f.items.push_back(w);
  }
}

// Continues the generator that placed the props, so drawing more or fewer numbers there changes
// the confetti too.
void addParticles(FrameDesc& f, std::mt19937& rng) {
  std::uniform_real_distribution<float> turn(0, 360);
  ParticleBatch confetti;
  std::uniform_real_distribution<float> spread(-1.5f, 1.5f), height(0.8f, 2.5f);
  for (int i = 0; i < 120; ++i)
    confetti.particles.push_back({{spread(rng), height(rng), spread(rng)}, 0.08f, kPalette[i % 6], turn(rng)});
  f.particles.push_back(confetti);
  // A batch of its own, since shape and blending are set for a whole batch.
  ParticleBatch sparkle;
  sparkle.shape = ParticleShape::Sparkle;
  sparkle.additive = true;
  sparkle.particles.push_back({{2.2f, 0.6f, 1.5f}, 0.7f, {1, 0.9f, 0.4f, 1}, 0});
  f.particles.push_back(sparkle);
}

// HUD: timer, coins, pedals, the bonus coin ring.
void addHud(FrameDesc& f) {
  UiQuad panel;
  panel.rect = {24, 20, 260, 64};
  panel.color = RColor::fromBytes(11, 21, 30, 200);
  panel.cornerRadius = 20;
  f.ui.add(panel);
  UiText timer;
  timer.text = "<size=40px>00:12<size=28px>.345";
  timer.rect = panel.rect;
  timer.align = TextAlign::Center;
  f.ui.add(timer);
  UiQuad ring;
  ring.rect = {kW - 110, 20, 80, 80};
  ring.color = RColor::fromBytes(255, 200, 40);
  // Half the 80-pixel side, which rounds the square into a circle. The radial fill of 0.7 then
  // covers 252 of its 360 degrees, starting at the top.
  ring.cornerRadius = 40;
  ring.fill = FillMethod::Radial360;
  ring.fillOrigin = FillOrigin::Top;
  ring.fillAmount = 0.7f;
  f.ui.add(ring);
  UiText bonus;
  bonus.text = "<size=28px><voffset=-0.2em>4.5";
  bonus.rect = ring.rect;
  bonus.align = TextAlign::Center;
  bonus.color = RColor::fromBytes(11, 21, 30);
  f.ui.add(bonus);
  for (int i = 0; i < 2; ++i) {
    UiQuad pedal;
    // The pedals start at x = 1020 and 1150, leaving 20 pixels between them and 20 to the right
    // edge.
    pedal.rect = {float(kW - 260 + i * 130), float(kH - 190), 110, 160};
    pedal.color = i ? RColor::fromBytes(90, 190, 90, 220) : RColor::fromBytes(235, 64, 52, 220);
    pedal.cornerRadius = 24;
    f.ui.add(pedal);
  }
  UiQuad wheelUi;
  wheelUi.rect = {40, float(kH - 220), 190, 190};
  wheelUi.color = {1, 1, 1, 0.75f};
  wheelUi.cornerRadius = 95;
  wheelUi.rotationDegrees = 20;
  f.ui.add(wheelUi);
}

// Uploads the meshes once and returns a frame that refers to them by handle, so it can be
// submitted again and again but only to this device.
FrameDesc buildRoom(GlRenderDevice& d) {
  MeshHandle box = d.createMesh(mesh::roundedBox(0.06f));
  MeshHandle cup = d.createMesh(mesh::cylinder(32));
  MeshHandle ball = d.createMesh(mesh::sphere(32, 16));
  MeshHandle ramp = d.createMesh(mesh::wedge());
  MeshHandle pill = d.createMesh(mesh::capsule());
  MeshHandle floor = d.createMesh(mesh::plane(8));
  MeshHandle wheel = d.createMesh(mesh::cylinder(20));

  FrameDesc f;
  f.camera.view = RMat4::lookAt({5.5f, 6.5f, 9.0f}, {0, 0.3f, 0}, {0, 1, 0});
  f.camera.fovYDegrees = 50;
  f.camera.postProcessing = true;

  auto add = [&f](MeshHandle m, RMat4 model, RColor c, float smooth, bool isStatic) {
    DrawItem it;
    it.mesh = m;
    it.model = model;
    it.material.setColor(matprop::kPropColor, c);
    it.material.setFloat(matprop::kPropSmoothness, smooth);
    it.isStatic = isStatic;
    f.items.push_back(it);
  };
  add(floor, RMat4::scale({30, 1, 30}), RColor::fromBytes(196, 170, 140), 0.1f, true);  // carpet

  // Props scattered around the course, in toy colours.
  std::mt19937 rng(7);
  // The fixed seed gives a build the same room on each run, so its timings can be compared.
  std::uniform_real_distribution<float> pos(-7, 7), size(0.3f, 0.9f), turn(0, 360), pick(0, 5.99f);
  // The box is listed twice: of 60 props 20 are boxes and each other shape gets 10.
  const MeshHandle shapes[] = {box, box, cup, ball, ramp, pill};
  for (int i = 0; i < 60; ++i) {
    float x = pos(rng), z = pos(rng);
    // Anything within 2 units of the centre moves 4 to the right. Its x was above -2, so it ends
    // beyond 2: -1 becomes 3.
    if (x * x + z * z < 4) x += 4;  // keep the car's spot free
    float s = size(rng);
    MeshHandle m = shapes[i % 6];
    RVec3 scale{s, s, s};
    if (m == cup) scale = {s * 0.6f, s, s * 0.6f};
    if (m == ramp) scale = {s * 2, s * 0.5f, s * 2};
    if (m == pill) scale = {s * 0.5f, s * 0.5f, s * 0.5f};
    // Raises each shape to stand on the floor. The others are one unit high before scaling and
    // need half their scale; the capsule takes its full one, so a pill with s = 0.8 is lifted by
    // 0.4.
    float lift = m == pill ? scale.y : scale.y * 0.5f;
    add(m, RMat4::trs({x, lift, z}, RQuat::axisAngle({0, 1, 0}, turn(rng)), scale), kPalette[int(pick(rng))],
        m == ball ? 0.8f : 0.45f, true);
  }

  addCar(f, box, wheel);
  addParticles(f, rng);
  addHud(f);
  return f;
}

void renderFrame(Bench& b) {
  b.device->beginFrame(kW, kH);
  b.device->submit(b.frame);
  b.device->present();
  glFinish();  // count the GPU's work, not just its queueing
}

void BM_RenderFrame(benchmark::State& state) {
  Bench& b = *g_bench;
  // The device and frame are shared by all runs, so each run sets both switches itself before the
  // untimed frame.
  b.device->setQualityLevel(int(state.range(0)));
  b.frame.camera.postProcessing = state.range(1) != 0;
  renderFrame(b);  // targets for this level are made outside the timing
  for (auto _ : state) renderFrame(b);
  RenderStats s = b.device->stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["shadow_calls"] = s.shadowDrawCalls;
  state.counters["scene_calls"] = s.sceneDrawCalls;
  state.counters["ui_calls"] = s.uiDrawCalls;
  state.counters["items"] = s.itemsDrawn;
  state.SetLabel(b.device->currentQuality().name + (state.range(1) ? " post" : " plain"));
}
// Six combinations, in the order range(0) and range(1) read them. Real time is used because
// waiting in glFinish for the GPU need not show up as CPU time.
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"quality", "post"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace cr

int main(int argc, char** argv) {
  std::string png;
  // The six characters skipped are the prefix itself; if the option is repeated, the last one
  // wins.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--png=", 6) == 0) png = argv[i] + 6;
  benchmark::Initialize(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as unset.
  if (!display || !*display) {
    std::printf("bench_render: skipped, no display (DISPLAY unset); run it under xvfb-run\n");
    return 0;
  }
  cr::Bench b;
  cr::log::setQuiet(true);
  b.window = std::make_unique<cr::SdlWindow>(cr::SdlWindowOptions{true});
  if (!b.window->open("bench_render", cr::kW, cr::kH, false)) {
    std::printf("bench_render: skipped, %s\n", b.window->lastError().c_str());
    return 0;
  }
  // With vsync on, present could wait for the screen's refresh and the timings would measure that
  // instead.
  b.window->setVsync(false);
  std::printf("bench_render: OpenGL %s\n", b.window->glDescription().c_str());
  // Made only once the window is open, because it needs a current GL context. Failure here exits
  // with 1, unlike a missing display, which counts as a skip.
  b.device = std::make_unique<cr::GlRenderDevice>();
  if (!b.device->ok()) return 1;
#ifdef CR_CONTENT_DIR
  b.device->loadFont(std::string(CR_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf");
#else
  b.device->loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
#endif
  b.frame = cr::buildRoom(*b.device);
  cr::g_bench = &b;
  if (!png.empty()) {
    // Done before the benchmarks, while the frame still has the post-processing that buildRoom
    // turned on; the runs switch it on and off.
    b.device->setQualityLevel(2);
    cr::renderFrame(b);
    if (cr::writePng(png, b.device->readPixels())) std::printf("bench_render: frame written to %s\n", png.c_str());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The setup is local to main, so the pointer is cleared before it goes out of scope.
  cr::g_bench = nullptr;
  return 0;
}
