/*
 * A recording component is driven through two frames to pin the order in which the world calls its
 * callbacks. Each callback appends its name to the vector behind g_calls, which must be set while
 * callbacks can run. The first six entries are compared in order; after the destruction only the
 * last entry is checked.
 */
#include <gtest/gtest.h>

#include "platform/world.h"

using namespace cr;

namespace {
std::vector<std::string>* g_calls = nullptr;
struct Recorder : Component {
  std::string tagName;
  void rec(const char* what) { g_calls->push_back(tagName + ":" + what); }
  void awake() override { rec("awake"); }
  void onEnable() override { rec("enable"); }
  void start() override { rec("start"); }
  void fixedUpdate() override { rec("fixed"); }
  void update() override { rec("update"); }
  void lateUpdate() override { rec("late"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override { rec("destroy"); }
};
}  // namespace

TEST(Lifecycle, OrderOfOneFrame) {
  std::vector<std::string> calls;
  g_calls = &calls;
  World w;
  GameObject* a = w.createObject("A");
  // The tag is set after addComponent returns, so "a:awake" is possible only because awake waits
  // for the step.
  a->addComponent<Recorder>()->tagName = "a";
  w.step(0.02f);
  w.destroy(a);
  w.step(0.001f);
  std::vector<std::string> want = {"a:awake", "a:enable", "a:start", "a:fixed", "a:update", "a:late", "a:disable", "a:destroy"};
  // the second frame's update/late come before the destruction at its end
  std::vector<std::string> head(calls.begin(), calls.begin() + 6);
  EXPECT_EQ(head, std::vector<std::string>(want.begin(), want.begin() + 6));
  EXPECT_EQ(calls.back(), "a:destroy");
  g_calls = nullptr;
}
