#pragma once
// Keyboard and gamepad focus for the user interface. One selectable at a time has the focus and
// is marked by a frame drawn around it (a "FocusMarker" child object):
//   arrows, the d-pad or the left stick   move the focus to the nearest reachable widget that way
//                                        (a focused slider steps its value left and right)
//   Tab                                   the next widget in reading order, wrapping
//   Enter, the gamepad's A                submit: what a tap on the focused widget does
//   Escape, the gamepad's B               back: closes an open dropdown list, else presses the
//                                        topmost visible Button marked `cancel`
// A widget is reachable when it is shown, interactable, navigable and a tap at its centre would
// reach it (nothing drawn over it takes the tap); widgets inside a scroll view count while the
// view itself is reachable, and the view scrolls to show the focused one. The first key only
// shows the focus (on the top-left widget when none had it); a finger or the mouse hides the
// marker until the next key. Components that act on Escape themselves (the level's pause toggle)
// skip a frame in which back was used here: UiNavigator::backUsed(world).
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace cr {

class Selectable;

class UiNavigator final : public WorldSystem {
 public:
  static UiNavigator* of(World& world);
  // Whether back (Escape or B) was used by the user interface this frame.
  static bool backUsed(World& world);

  void beforeStarts(World& world) override;
  void sceneUnloading(World&) override { drop(); }

  Selectable* focused(World& world) const;
  // Gives w the focus and shows the marker (nullptr: nobody has it).
  void setFocus(World& world, Selectable* w);
  bool markerShown() const { return _marker != nullptr; }

  // The widgets keys can reach now, in reading order (top to bottom, left to right).
  static std::vector<Selectable*> reachable(World& world);
  static bool isReachable(World& world, Selectable& w, bool needNavigable = true);

 private:
  struct Keys {
    int dx = 0, dy = 0;
    bool tab = false, submit = false, back = false;
    bool any() const { return dx || dy || tab || submit || back; }
  };
  Keys read(World& world);
  bool back(World& world);
  void moveFocus(World& world, Selectable& from, int dx, int dy);
  void showMarker(World& world);
  void hideMarker(World& world);
  void scrollIntoView(World& world, Selectable& w);
  void drop() {
    _focus = nullptr;
    _focusObject = nullptr;
    _marker = nullptr;
  }

  Selectable* _focus = nullptr;
  GameObject* _focusObject = nullptr;  // checked with World::alive before _focus is touched
  GameObject* _marker = nullptr;
  bool _backUsed = false;
  int _stickX = 0, _stickY = 0;  // the left stick's last direction, so one push moves once
};

}  // namespace cr
