// Checkpoints through the real level: the car passes the course's gates, the player restarts from
// the pause panel, and the reloaded level puts the car on the gate it passed last. Restarts that
// need an ad follow the ad's end and never happen without one.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/CheckPoint1.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "support/LevelRun.h"
#include "vehicle/RunReporter.h"

using namespace cr;
using testutil::LevelRun;

namespace {

constexpr const char* kPauseButton = "LevelPanels/PanelsCanvas/PauseButton";
constexpr const char* kPauseCheckpointButton = "LevelPanels/PanelsCanvas/PausePanel/CheckpointButton";
constexpr const char* kNoInternet = "LevelPanels/PanelsCanvas/NoInternetConection";
constexpr const char* kNoAd = "LevelPanels/PanelsCanvas/NoAdAvailable";

GameObject* byPath(World& w, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* root = w.find(path.substr(0, slash));
  return root ? root->findByPath(path.substr(slash + 1)) : nullptr;
}

// The course's gates in course order (hierarchy order of the scene).
std::vector<GameObject*> gatesOf(World& w) {
  std::vector<GameObject*> out;
  for (CheckPoint1* c : w.findObjectsOfType<CheckPoint1>()) out.push_back(&c->gameObject());
  return out;
}

// Puts the car on the gate, as if it had driven in, and lets the trigger see it.
void driveInto(LevelRun& r, GameObject& gate) {
  r.player().transform().setPosition(gate.transform().position());
  r.player().transform().setRotation(gate.transform().rotation());
  r.frames(3);
}

void press(LevelRun& r, const char* path) {
  GameObject* o = byPath(r.world(), path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
  o->getComponent<Button>()->press();
}

void expectPose(GameObject& car, GameObject& gate) {
  EXPECT_LT((car.transform().position() - gate.transform().position()).length(), 1e-4f);
  Vec3 f = car.transform().forward(), g = gate.transform().forward();
  EXPECT_GT(f.x * g.x + f.y * g.y + f.z * g.z, 0.9999f) << "the car faces the gate's heading";
}

}  // namespace

TEST(Checkpoint, RestartFromTheLastGatePassedPutsTheCarOnItsPose) {
  LevelRun r;
  r.store().AdsDisabled = true;  // the restart needs no ad
  std::vector<GameObject*> gates = gatesOf(r.world());
  ASSERT_FALSE(gates.empty()) << "the course places its checkpoint gates";
  for (GameObject* g : gates) driveInto(r, *g);
  GameObject& last = *gates.back();
  const std::string lastName = last.name();
  EXPECT_EQ(r.store().LastCheckpointName, lastName);
  EXPECT_TRUE(r.store().CheckpointActive);
  EXPECT_TRUE(last.getComponent<CheckPoint1>()->CheckpointReached);
  MeshRenderer* banner = last.getComponent<CheckPoint1>()->_checkpointRenderer;
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->drawnMaterial(0)->color, Color::fromBytes(141, 195, 32, 255)) << "a passed gate lights up";

  press(r, kPauseButton);
  press(r, kPauseCheckpointButton);
  r.settle();
  GameObject* gate = r.world().find(lastName);
  ASSERT_NE(gate, nullptr);
  expectPose(r.player(), *gate);
  EXPECT_TRUE(r.store().CheckpointUsed) << "a restarted run is timeless";
  EXPECT_FALSE(r.store().CheckpointActive) << "the restart point is consumed";
  EXPECT_EQ(r.world().time().timeScale, 1.f) << "the reloaded level runs";

  // The physics body went with the car, and the car is not dropped or flung.
  r.frames(60);
  Vec3 body = r.player().findChild(names::Car)->transform().position();
  EXPECT_LT((body - gate->transform().position()).length(), 0.3f);

  // Until a gate is passed again, the pause panel offers no checkpoint restart.
  press(r, kPauseButton);
  EXPECT_FALSE(byPath(r.world(), kPauseCheckpointButton)->activeSelf());

  // Leaving the gate and driving through it again makes it the restart point once more.
  r.tapKey("escape");
  r.player().transform().setPosition(gate->transform().position() - gate->transform().forward() * 2.f);
  r.frames(3);
  EXPECT_FALSE(r.store().CheckpointActive);
  driveInto(r, *gate);
  EXPECT_TRUE(r.store().CheckpointActive);
}

TEST(Checkpoint, APlainRestartOrTheMainMenuStartsATimedRunFromTheStart) {
  for (bool viaMenu : {false, true}) {
    SCOPED_TRACE(viaMenu ? "via the main menu" : "plain restart");
    LevelRun r;
    std::vector<GameObject*> gates = gatesOf(r.world());
    ASSERT_FALSE(gates.empty());
    driveInto(r, *gates.front());
    ASSERT_TRUE(r.store().CheckpointActive);
    if (viaMenu) {
      r.find<ActualScene>(names::SceneManager)->GoToMainMenu();
      r.settle();
      ASSERT_EQ(r.world().activeSceneName(), "MainMenu1");
      r.world().loadScene("LevelEasy1");
    } else {
      r.find<ActualScene>(names::SceneManager)->RestartLevel(false);
    }
    r.settle();
    ASSERT_EQ(r.world().activeSceneName(), "LevelEasy1");
    EXPECT_LT(r.player().transform().position().length(), 1e-4f) << "the car starts at the level start";
    EXPECT_FALSE(r.store().CheckpointActive);
    EXPECT_FALSE(r.store().CheckpointUsed);
  }
}

TEST(Checkpoint, APendingRestartToAMissingGateLeavesTheCarAtTheStart) {
  LevelRun r;
  r.store().LastCheckpointName = "NoSuchGate";
  r.find<ActualScene>(names::SceneManager)->RestartLevel(true);
  r.settle();
  EXPECT_LT(r.player().transform().position().length(), 1e-4f);
  EXPECT_TRUE(r.store().CheckpointActive) << "the restart point was not used";
}

// The scripted ad service answers once per frame, as the game's own service does.
static void adFrames(LevelRun& r, int n) {
  for (int i = 0; i < n; ++i) {
    r.frames(1);
    r.ads.poll(1.f / 60.f);
  }
}

// Without the ad-free flag the restart is paid with the checkpoint ad: it happens when the ad has
// been watched or skipped, and never without a network, while no ad is loaded, or for an ad that
// ends otherwise. The button raises "RestartsToAd" when it shows the ad; the restart lowers it
// again.
TEST(Checkpoint, ARestartPaidWithAnAdFollowsTheAdWatchedOrSkipped) {
  struct Case {
    const char* what;
    bool online, adAvailable;
    AdCompletion outcome;
    const char* notice;  // shown instead of the ad, or nullptr
    bool restarts;
    int restartsToAd;  // after the button (and the restart), from 3
  };
  const Case cases[] = {
      {"no network", false, true, AdCompletion::Completed, kNoInternet, false, 3},
      {"no ad loaded", true, false, AdCompletion::Completed, kNoAd, false, 3},
      {"ad ends unknown", true, true, AdCompletion::Unknown, nullptr, false, 4},
      {"ad watched", true, true, AdCompletion::Completed, nullptr, true, 3},
      {"ad skipped", true, true, AdCompletion::Skipped, nullptr, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelRun r;
    r.game->prefs().setInt("RestartsToAd", 3);
    r.ads.available = c.adAvailable;
    r.ads.outcome = c.outcome;
    r.ads.holdAds = true;
    adFrames(r, 2);  // the service is initialised and the checkpoint ad loads
    r.network.online = c.online;
    std::vector<GameObject*> gates = gatesOf(r.world());
    ASSERT_FALSE(gates.empty());
    driveInto(r, *gates.front());
    const std::string gateName = gates.front()->name();

    press(r, kPauseButton);
    press(r, kPauseCheckpointButton);
    adFrames(r, 2);
    EXPECT_FALSE(r.world().sceneLoadPending()) << "nothing restarts before the ad has ended";
    EXPECT_EQ(r.ads.playing(), !c.notice);
    if (c.notice) {
      EXPECT_TRUE(byPath(r.world(), c.notice)->activeSelf());
    }
    r.ads.endAd();
    EXPECT_EQ(r.world().sceneLoadPending(), c.restarts);
    r.settle();
    EXPECT_EQ(r.store().CheckpointUsed, c.restarts);
    EXPECT_EQ(r.game->prefs().getInt("RestartsToAd"), c.restartsToAd);
    if (c.restarts) expectPose(r.player(), *r.world().find(gateName));
    else EXPECT_GT(r.player().transform().position().length(), 0.1f) << "the level goes on where it was";
  }
}

TEST(Checkpoint, PassesAndRestartsGoIntoTheRunReport) {
  testutil::TempFolder dir;
  const std::string path = dir.path() + "/report.jsonl";
  std::string gateName;
  {
    LevelRun r;
    r.game->addSystem(std::make_unique<RunReporter>(path));
    r.store().AdsDisabled = true;
    std::vector<GameObject*> gates = gatesOf(r.world());
    ASSERT_FALSE(gates.empty());
    gateName = gates.front()->name();
    driveInto(r, *gates.front());
    press(r, kPauseButton);
    press(r, kPauseCheckpointButton);
    r.settle();
  }
  std::ifstream in(path);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    if (j.contains("event")) events.push_back(j);
  }
  auto has = [&](const char* kind, const char* key, const std::string& value) {
    for (auto& e : events)
      if (e["event"] == kind && e.value(key, std::string()) == value) return true;
    return false;
  };
  EXPECT_TRUE(has("checkpoint", "name", gateName));
  EXPECT_TRUE(has("panel", "name", "pause"));
  EXPECT_TRUE(has("restart", "from", "checkpoint"));
}
