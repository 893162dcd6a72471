#pragma once
// A tutorial tip on the course: a trigger volume that, the first time the player's car drives into
// it after the level loads, shows the tip panel with this volume's text. A restart reloads the
// level, so its tips show again. A volume entered while the level's intro still holds the screen
// (the car starts inside the first one) shows its tip when the intro ends, not over the flight.
// A tip that names a control is written once per device: the text shown follows what the player
// last pressed (Input::lastDevice), the on-screen text when the other is empty.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Text;
class TutorialPauseManager;

class TutorialTrigger : public Component {
 public:
  // The tip panel (carries a TutorialPausePanel); scene value, else the level's one.
  GameObject* TutorialPausePanel = nullptr;
  std::string _tutorialTipText;             // the tip this volume shows (on-screen controls)
  std::string _keyboardTipText;             // the same for keys; empty: _tutorialTipText
  std::string _gamepadTipText;              // the same for a gamepad; empty: _tutorialTipText
  Text* _textTutorialPausePanel = nullptr;  // scene value, else the panel's "TutorialTipText"
  bool _notTriggered = false;               // true once this volume has fired

  void awake() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  // The text for the device the player last used.
  const std::string& tipText() const;

 private:
  void showTip();
  TutorialPauseManager* _intro = nullptr;  // the level's intro, if it has one
  bool _waitingForIntro = false;           // entered during the intro; the tip follows it
  bool _showing = false;                   // this volume's tip is the one on the panel
};

}  // namespace cr
