/*
 * Changes coins and level entries directly in the live store, which each button handler first
 * obtains through findStore; when none is found, the press changes nothing.
 */
#include "progress/TestCoinsAdd.h"

#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void TestCoinsAdd::start() { findStore(); }

bool TestCoinsAdd::findStore() {
  // A cached pointer counts only while its object is not destroyed; otherwise the lookup by name
  // runs again.
  if (_mainLevelManager && !_mainLevelManager->destroyed()) return true;
  GameObject* o = world().find(names::MainLevelManager);
  _mainLevelManager = o ? o->getComponent<MainLevelManager>() : nullptr;
  if (!_mainLevelManager) log::error("TestCoinsAdd: no MainLevelManager found");
  return _mainLevelManager != nullptr;
}

void TestCoinsAdd::cashup() {
  if (!findStore()) return;
  _mainLevelManager->addCoins(1000);
}

void TestCoinsAdd::OpenALlLevels() {
  if (!findStore()) return;
  MainLevelManager& m = *_mainLevelManager;
  for (const Difficulty& d : difficulties()) {
    // Bound by reference through the table's member pointer, so the writes land in the store's
    // array and its length stays unchanged.
    RefArray<int32_t>& levels = m.*d.storeLevels;
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = 1;
  }
}

}  // namespace cr
