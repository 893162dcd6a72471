/*
 * The scene's kind name is resolved to a row once, on creation; after that each frame sets the
 * lock picture from that row's ownership array.
 */
#include "shop/ShopItemLock.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"
#include "shop/ShopItemKind.h"

namespace cr {

void ShopItemLock::awake() {
  _shopKind = shopItemKindNamed(_kind);
  if (!_shopKind) log::error("ShopItemLock: no item kind named '" + _kind + "' on '" + gameObject().name() + "'");
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void ShopItemLock::update() {
  if (!_shopKind || !_lock) return;
  // The lookup is retried each frame until it succeeds, so the progress store may appear after
  // this tile.
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!_mainLevelManager) return;
  const bool owned = (_mainLevelManager->*_shopKind->owned).get(_itemNumber, false);
  // Switches only on a mismatch: owned and active hides the lock, not owned and inactive shows it.
  if (_lock->activeSelf() == owned) _lock->setActive(!owned);
}

}  // namespace cr
