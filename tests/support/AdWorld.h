#pragma once
// A bare world for the ad components: the store world's services plus a scripted ad service that
// answers once per frame, a progress store that survives scene loads, and the no-network notice
// on "UIAdNoWebConection" (its confirm button appears after `noticeButtonTime` real seconds).
// A test adds its own objects in `build`, which every load of "Level" runs.
#include <functional>
#include <string>

#include "ads/UiAdNoWebButtonAfterTime.h"
#include "ads/UiAdNoWebManager.h"
#include "game/ObjectNames.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "support/ScriptedAdService.h"
#include "support/StoreWorld.h"

namespace cr::testutil {

struct AdWorld : StoreWorld {
  ScriptedAdService ads;
  MainLevelManager* store = nullptr;
  float noticeButtonTime = 1.f;
  std::function<void(World&)> build = [](World&) {};

  AdWorld() {
    world.services().ads = &ads;
    GameObject* s = world.createObject(std::string(names::MainLevelManager));
    world.dontDestroyOnLoad(s);
    store = s->addComponent<MainLevelManager>();
    scenes["Level"] = [this](World& w) {
      GameObject* mgr = w.createDetached(std::string(names::UIAdNoWebConection), nullptr);
      GameObject* notice = w.createDetached("Notice", mgr);
      notice->setActive(false);
      GameObject* ok = w.createDetached(std::string(names::AdNoWebConfirmButton), notice);
      ok->setActive(false);
      ok->addComponent<Button>();
      auto* after = notice->addComponent<UiAdNoWebButtonAfterTime>();
      after->_confirmButton = ok;
      after->_inactiveButtonTime = noticeButtonTime;
      auto* m = mgr->addComponent<UiAdNoWebManager>();
      m->_uINoWebConectionHolder = notice;
      ok->getComponent<Button>()->onClick.addListener([m](const EventArg&) { m->CloseNoNetInfo(); });
      build(w);
    };
  }
  // Loads "Level" and runs its first frame (starts, then the ad service's answers).
  void open() {
    world.loadSceneNow("Level");
    adFrame();
  }
  void adFrame() {
    frame();
    ads.poll(1.f / 60.f);
  }
  void adFrames(int n) {
    for (int i = 0; i < n; ++i) adFrame();
  }
  GameObject& notice() { return *world.find(names::UIAdNoWebConection)->findChild("Notice"); }
  GameObject& confirmButton() { return *notice().findChild(names::AdNoWebConfirmButton); }
  float timeScale() { return world.time().timeScale; }
};

}  // namespace cr::testutil
