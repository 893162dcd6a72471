/*
 * Sets a level toggle's coin icon once: awake gathers the toggle, icon, level select and store,
 * and start launches a routine that decides at the end of the frame. The toggle's lock state
 * settles visibility; its object name and the selected difficulty then find the coin record.
 */
#include "menus/BonusCoinWrapper.h"

#include <charconv>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "menus/LevelManager1.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/Difficulty.h"
#include "progress/MainLevelManager.h"

namespace cr {

void BonusCoinWrapper::awake() {
  _bonusCoinWrapper = &gameObject();
  _toggle = gameObject().getComponentInParent<Toggle>();
  _coinIcon = gameObject().getComponentInChildren<Image>(true);
  _levelManager1 = gameObject().getComponentInParent<LevelManager1>();
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void BonusCoinWrapper::start() { startRoutine(showAtEndOfFrame()); }

Routine BonusCoinWrapper::showAtEndOfFrame() {
  co_await EndOfFrame{};
  if (!_toggle || !_levelManager1 || !_mainLevelManager) {
    log::error("BonusCoinWrapper: no level toggle, level select or MainLevelManager");
    co_return;
  }
  if (!_toggle->interactable) {
    _bonusCoinWrapper->setActive(false);
    co_return;
  }
  _bonusCoinWrapper->setActive(true);
  const std::string& name = _toggle->gameObject().name();
  int level = 0;
  // The whole name must be a number: "12" gives level 12, while "12a" stops at the letter and is
  // rejected, as is an empty name.
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), level);
  if (ec != std::errc() || end != name.data() + name.size()) {
    log::error("BonusCoinWrapper: level toggle '" + name + "' is not named by its number");
    co_return;
  }
  const Difficulty* d = findDifficulty(_levelManager1->LevelDifficult);
  if (!d) {
    log::error(" Ups... Extra coin not working properly");
    co_return;
  }
  // The difficulty row holds a pointer to member that selects which of the store's coin records to
  // ask. An uncollected coin leaves the sprite as the scene set it.
  if ((_mainLevelManager->*d->storeExtraCoins).get(level) && _coinIcon) _coinIcon->sprite = _coinIconCollected;
}

}  // namespace cr
