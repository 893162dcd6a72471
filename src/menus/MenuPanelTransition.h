#pragma once
// A menu panel's short slide in and out: Open shows the panel and slides it from _offset (reference
// pixels from its place in the layout) to its place; Close slides it back out and then hides it.
// Runs on real time, so a menu panel moves the same whatever the game time scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class RectTransform;

class MenuPanelTransition : public Component {
 public:
  void awake() override;
  void Open();
  void Close();
  bool moving() const { return _moving; }

  Vec2 _offset{0, -120};   // where the panel starts and ends, relative to its place (ref px)
  float _duration = 0.2f;  // seconds of real time

 private:
  Routine slide(Vec2 from, Vec2 to, bool hideAtEnd);
  RectTransform* _rect = nullptr;
  Vec2 _rest;  // the panel's place in the layout
  RoutineId _routine = 0;
  bool _moving = false;
};

}  // namespace cr
