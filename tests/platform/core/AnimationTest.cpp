// The animation player: states, bool parameters and keyframe clips from content data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace cr;

TEST(Animation, PlaysClipsSwitchesStatesOnBoolsAndFollowsSpeed) {
  AnimatorController c;
  std::string err;
  ASSERT_TRUE(c.parse(nlohmann::json::parse(R"({
    "default": "Idle",
    "states": {"Idle": {"clip": "still"}, "Pulse": {"clip": "pulse"}, "Hide": {"clip": "off", "loop": false}},
    "transitions": [{"from": "Idle", "to": "Pulse", "when": "IsStuck", "is": true},
                    {"from": "Pulse", "to": "Idle", "when": "IsStuck", "is": false}],
    "clips": {"still": {"length": 1, "curves": [{"path": "", "property": "localScale", "keys": [[0, 1, 1, 1]]}]},
              "pulse": {"length": 1, "curves": [{"path": "", "property": "localScale",
                                                 "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2], [1, 1, 1, 1]]}]},
              "off": {"length": 0.5, "curves": [{"path": "Child", "property": "active", "keys": [[0, 1], [0.25, 0]]}]}}
  })"),
                      err))
      << err;
  World w;
  w.time().fixedDeltaTime = 1;
  GameObject* o = w.createObject("Pause");
  GameObject* child = w.createObject("Child", o);
  auto* a = o->addComponent<Animator>();
  a->controller = &c;
  a->onEnable();
  w.step(0.25f);
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetBool("IsStuck", true);
  w.step(0.25f);  // switches, then plays a quarter of the clip
  EXPECT_EQ(a->currentState(), "Pulse");
  EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-4);
  a->speed = 2;
  w.step(0.125f);
  EXPECT_NEAR(o->transform().localScale().x, 2.f, 1e-4);
  a->Play("Hide");
  w.step(0.3f);
  EXPECT_FALSE(child->activeSelf());
  LogCapture log;
  a->Play("Nope");
  EXPECT_TRUE(log.contains("no state 'Nope'"));

  AnimatorController bad;
  EXPECT_FALSE(bad.parse(nlohmann::json::parse(R"({"states": {"A": {"clip": "x"}}, "clips": {}})"), err));
  EXPECT_NE(err.find("missing clip 'x'"), std::string::npos);
}

// A curve's object is found again when the tree changes, and also when an object on its path is
// destroyed (which takes effect at the end of the frame): the next of that name takes its place.
TEST(Animation, CurvesFollowTheObjectTheirPathNamesNow) {
  AnimatorController c;
  std::string err;
  ASSERT_TRUE(c.parse(nlohmann::json::parse(R"({
    "default": "Move",
    "states": {"Move": {"clip": "move"}},
    "clips": {"move": {"length": 1, "curves": [{"path": "Arm/Tip", "property": "localPosition",
                                                "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}}
  })"),
                      err))
      << err;
  World w;
  GameObject* o = w.createObject("Rig");
  GameObject* arm = w.createObject("Arm", o);
  GameObject* tip = w.createObject("Tip", arm);
  GameObject* spare = w.createObject("Arm", o);
  GameObject* spareTip = w.createObject("Tip", spare);
  auto* a = o->addComponent<Animator>();
  a->controller = &c;
  a->onEnable();
  w.step(0.25f);
  EXPECT_NEAR(tip->transform().localPosition().x, 0.25f, 1e-5);
  EXPECT_NEAR(spareTip->transform().localPosition().x, 0.f, 1e-5);
  w.destroy(arm);  // still there until the frame ends (with its tip), but no path passes through it
  w.step(0.25f);
  EXPECT_NEAR(spareTip->transform().localPosition().x, 0.5f, 1e-5);
  spareTip->setName("Other");
  w.step(0.25f);
  EXPECT_NEAR(spareTip->transform().localPosition().x, 0.5f, 1e-5);
}
