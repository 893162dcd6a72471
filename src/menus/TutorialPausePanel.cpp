/*
 * Ties the pause to the panel's active state: activation runs onEnable and deactivation runs
 * onDisable. Close only deactivates the object and leaves the undoing to onDisable, so hiding the
 * panel by other means restores the game in the same way.
 */
#include "menus/TutorialPausePanel.h"

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace cr {

void TutorialPausePanel::awake() {
  if (!_rb) _rb = findComponent<Rigidbody>(world(), names::Car);
}

void TutorialPausePanel::onEnable() {
  // Time and interface come before the body check, so the game still pauses when no car is found.
  world().time().timeScale = 0;
  for (GameObject* o : _uIObjects)
    if (o && world().alive(o)) o->setActive(false);
  if (!_rb || !world().alive(&_rb->gameObject())) return log::error("TutorialPausePanel: no car body to freeze");
  _rb->setConstraints(kFreezeAll);
}

void TutorialPausePanel::onDisable() {
  // Time goes to 1 whatever the scale was before the panel opened.
  world().time().timeScale = 1;
  for (GameObject* o : _uIObjects)
    if (o && world().alive(o)) o->setActive(true);
  if (!_rb) return log::error("TutorialPausePanel: no car body to release");
  // Leaving the level with a tip open: the car may already be gone.
  if (world().alive(&_rb->gameObject())) _rb->setConstraints(kFreezeNone);
}

void TutorialPausePanel::Close() { gameObject().setActive(false); }

}  // namespace cr
