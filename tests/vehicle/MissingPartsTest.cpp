// Components whose per-frame step needs a part the scene did not give them: each says what is
// missing in one line when it starts, and ten seconds of frames add no more lines.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "support/SceneWorld.h"

using namespace cr;

TEST(MissingParts, EachComponentLogsWhatItLacksOnceNotEveryFrame) {
  struct Case {
    const char* component;
    const char* line;
  } cases[] = {
      {"CarController", "CarController: no SteeringWheel component on the steering wheel object"},
      {"SteeringWheel", "SteeringWheel: no wheel image set on 'Broken'"},
      {"UphillDetectionRotation", "UphillDetectionRotation: no CarController on 'Broken'"},
      {"CarEngineSound", "CarEngineSound: no rigid body on 'Broken' or its parents"},
      {"EnigneCarAudio", "EnigneCarAudio: no rigid body on 'Broken'"},
      {"SpeedoMeter", "SpeedoMeter: no car controller set on 'Broken'"},
      {"CarColorMaterial", "CarColorMaterial: no paint material set on 'Broken'"},
      {"BrakeLightsController", "BrakeLightsController: no CarController on 'Broken' or its parents"},
      {"EmergencyLightsController", "EmergencyLightsController: no CarController on 'Broken' or its parents"},
      {"ReversingLighgtsController", "ReversingLighgtsController: no GearBoxManager found under \"GearBoxManager\""},
      {"TimerManager", "TimerManager: no preference store for \"InterstitialAd\""},
  };
  for (const Case& c : cases) {
    test::SceneWorld w;
    w.scene("S",
            std::string(R"({"objects": [{"name": "Broken", "components": [{"type": ")") + c.component + R"("}]}]})");
    LogCapture log;
    ASSERT_TRUE(w.world.loadSceneNow("S")) << c.component;
    w.frames(1);
    const std::size_t atStart = log.lines().size();
    w.frames(600);
    EXPECT_EQ(log.count(c.line), 1) << c.component;
    EXPECT_EQ(log.lines().size(), atStart) << c.component << ": " << log.lines().back();
  }
}

// A value that names no level: one line while it stays wrong, one more if it goes wrong again.
TEST(MissingParts, WrongSelectedSceneIsLoggedOncePerSpell) {
  test::SceneWorld w;
  MemoryPreferences prefs;
  w.world.services().prefs = &prefs;
  prefs.setString("ActualScene", "Garage7");
  w.scene("S", R"({"objects": [{"name": "Label", "components": [{"type": "TextDisplayManager"}]}]})");
  LogCapture log;
  ASSERT_TRUE(w.world.loadSceneNow("S"));
  w.frames(300);
  EXPECT_EQ(log.count("Ups... Something goeas wrong with TextDisplayManager"), 1);
  prefs.setString("ActualScene", "LevelHard3");
  w.frames(10);
  prefs.setString("ActualScene", "Nowhere");
  w.frames(300);
  EXPECT_EQ(log.count("Ups... Something goeas wrong with TextDisplayManager"), 2);
}
