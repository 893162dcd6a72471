#pragma once
// A tutorial tip on the course: a trigger volume that, the first time the player's car drives into
// it after the level loads, shows the tip panel with this volume's text. A restart reloads the
// level, so its tips show again.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class Text;

class TutorialTrigger : public Component {
 public:
  // The tip panel (carries a TutorialPausePanel); scene value, else the level's one.
  GameObject* TutorialPausePanel = nullptr;
  std::string _tutorialTipText;                 // the tip this volume shows
  Text* _textTutorialPausePanel = nullptr;      // scene value, else the panel's "TutorialTipText"
  bool _notTriggered = false;                   // true once this volume has fired

  void awake() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace cr
