/*
 * Turns the player's entry into a trigger volume into one tip on a shared panel. The entry either
 * shows the tip at once or sets a waiting flag that update() polls until the intro is over; both
 * paths end in showTip(). From then on update() keeps the label in step with the last used device
 * until the panel closes.
 */
#include "menus/TutorialTrigger.h"

#include "game/ObjectNames.h"
#include "menus/TutorialPauseManager.h"
#include "menus/TutorialPausePanel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void TutorialTrigger::awake() {
  // The panel is hidden until a tip opens it, so the fallback looks among hidden objects too.
  if (!TutorialPausePanel)
    if (auto* panel = world().findObjectOfType<cr::TutorialPausePanel>(true)) TutorialPausePanel = &panel->gameObject();
  // Searched below the panel, so this has to follow the panel lookup above.
  if (!_textTutorialPausePanel && TutorialPausePanel)
    if (GameObject* label = TutorialPausePanel->findByPath(names::TutorialTipTextPath))
      _textTutorialPausePanel = label->getComponent<Text>();
  // Stays null in a level without an intro, which the later checks treat as an intro already over.
  _intro = world().findObjectOfType<TutorialPauseManager>();
}

void TutorialTrigger::update() {
  if (_waitingForIntro && !(_intro && _intro->introRunning())) {
    // Cleared before the attempt, so a missing panel is logged once and not on every frame.
    _waitingForIntro = false;
    showTip();
  }
  // While this tip is up, a press on another device (a key after the mouse) rewrites it for that
  // device.
  if (_showing && TutorialPausePanel && world().alive(TutorialPausePanel) && TutorialPausePanel->activeSelf()) {
    if (_textTutorialPausePanel) _textTutorialPausePanel->text = tipText();
  } else {
    // Once the panel has closed, this volume must stop writing to the label, or it would overwrite
    // the tip of the next volume that opens the same panel.
    _showing = false;
  }
}

void TutorialTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(names::PlayerTag) || _notTriggered) return;
  if (_intro && _intro->introRunning()) {
    _waitingForIntro = true;
    return;
  }
  showTip();
}

const std::string& TutorialTrigger::tipText() const {
  switch (world().input().lastDevice()) {
    case InputDevice::Keyboard:
      if (!_keyboardTipText.empty()) return _keyboardTipText;
      break;
    case InputDevice::Gamepad:
      if (!_gamepadTipText.empty()) return _gamepadTipText;
      break;
    case InputDevice::Touch: break;
  }
  return _tutorialTipText;
}

void TutorialTrigger::showTip() {
  if (_notTriggered) return;
  if (!TutorialPausePanel || !world().alive(TutorialPausePanel))
    return log::error("TutorialTrigger '" + gameObject().name() + "': no tip panel");
  TutorialPausePanel->setActive(true);
  if (!_textTutorialPausePanel) return log::error("TutorialTrigger '" + gameObject().name() + "': no tip text label");
  _textTutorialPausePanel->text = tipText();
  // Set only after the panel and label were found, so a failed attempt leaves the volume able to
  // fire on a later entry.
  _notTriggered = true;
  _showing = true;
}

}  // namespace cr
