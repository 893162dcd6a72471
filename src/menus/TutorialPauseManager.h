#pragma once
// Keeps the playing interface hidden while the intro flies: hidden before the first frame, shown
// again _timeOfTutorialPanelActivator seconds of game time later with the skip button gone. If the
// intro was not skipped by then, the run timer restarts from 0 at that moment, so the lap time
// never holds the intro (a skip already restarted it).
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class SkipIntroManager;

class TutorialPauseManager : public Component {
 public:
  std::vector<GameObject*> _uIObjects;            // the playing interface (scene value)
  GameObject* _skipIntroButton = nullptr;         // scene value
  float _timeOfTutorialPanelActivator = 0;        // s of game time
  SkipIntroManager* _skipIntroManager = nullptr;  // scene value
  bool IntroOver = false;                         // the wait has ended and the interface is back

  void start() override;
  // The intro still holds the screen: neither its wait has ended nor has it been skipped.
  bool introRunning() const;

 private:
  Routine TutorialPanelActivator();
};

}  // namespace cr
