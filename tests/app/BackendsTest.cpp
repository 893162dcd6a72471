// The backends the program picks, and what a headless run does not do: open a sound device, or
// build and paint frames that nobody looks at.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Backends.h"
#include "app/Game.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/NullRenderDevice.h"
#include "platform/headless/SilentAudioDevice.h"
#include "platform/openal/OpenAlAudioDevice.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "support/TempDir.h"

namespace cr {
namespace {

TEST(Backends, AudioIsSilentHeadlessAndOpenAlOtherwise) {
  // OpenAL Soft's "null" backend mixes to nowhere: no noise on a developer's speakers.
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  LogCapture log;
  auto headless = openAudioDevice(true);
  EXPECT_NE(dynamic_cast<SilentAudioDevice*>(headless.get()), nullptr);
  EXPECT_FALSE(headless->available());
  headless.reset();
  auto windowed = openAudioDevice(false);
  auto* al = dynamic_cast<OpenAlAudioDevice*>(windowed.get());
  ASSERT_NE(al, nullptr);
  EXPECT_EQ(log.lines().size(), al->available() ? 0u : 1u);
}

TEST(Backends, HeadlessProvingGroundBuildsAFrameOnlyWhenOneIsRead) {
  test::TempDir data;
  GameOptions o;
  o.dataDir = data.path();
  o.memoryPrefs = true;
  o.offline = true;
  o.startScene = "DrivingTest";
  Game game(o);
  ASSERT_TRUE(game.start());
  game.runFrames(30);
  RenderSystem* render = game.world().system<RenderSystem>();
  ASSERT_TRUE(render);
  auto& device = dynamic_cast<NullRenderDevice&>(render->device());
  EXPECT_EQ(render->framesRendered(), 0);
  // The floor's rug and the on-screen wheel (the picture of the equipped wheel) are drawn in code:
  // nothing painted them yet.
  Sprite* rug = game.assets().get<Sprite>("rug");
  GameObject* wheelObject = game.world().find("SteeringWheel");
  ASSERT_TRUE(wheelObject && wheelObject->getComponent<Image>());
  Sprite* wheel = wheelObject->getComponent<Image>()->sprite;
  ASSERT_TRUE(rug && wheel);
  EXPECT_TRUE(rug->rgba.empty());
  EXPECT_TRUE(wheel->rgba.empty());

  // Reading the frame builds the one that is due, with the scene, the controls and their pictures.
  const FrameDesc& f = device.lastFrame();
  EXPECT_EQ(render->framesRendered(), 1);
  EXPECT_FALSE(f.items.empty());
  EXPECT_FALSE(f.ui.items.empty());
  EXPECT_EQ(rug->rgba.size(), std::size_t(rug->width) * std::size_t(rug->height) * 4);
  EXPECT_FALSE(wheel->rgba.empty());
  EXPECT_EQ(device.framesPresented(), 1);  // read again, nothing new is due
  game.runFrames(3);
  EXPECT_EQ(device.framesPresented(), 2);  // the frames in between were never built
}

TEST(Backends, TheProgramStartsWithoutTheWindowSoundAndHttpLibraries) {
  // What the dynamic loader maps before main (LD_TRACE_LOADED_OBJECTS: its list, no run). The
  // window, GL, sound and HTTP libraries come with their modules or on first use only.
  const std::string cmd = std::string("LD_TRACE_LOADED_OBJECTS=1 '") + CR_CARPET_EXE + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
  pclose(p);
  ASSERT_NE(out.find("libstdc++"), std::string::npos) << out;
  for (const char* lib : {"libSDL2", "libepoxy", "libGL", "libfreetype", "libopenal", "libcurl"})
    EXPECT_EQ(out.find(lib), std::string::npos) << lib << " is mapped at start:\n" << out;
}

TEST(Backends, ModulesAreLookedForBesideTheProgramOnly) {
  // Absolute paths only: a module is never searched on LD_LIBRARY_PATH or in the working folder.
  auto paths = backendModuleCandidates("cr-sdl.so");
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    EXPECT_EQ(path.front(), '/') << path;
    EXPECT_TRUE(path.ends_with("/cr-sdl.so")) << path;
  }
}

}  // namespace
}  // namespace cr
