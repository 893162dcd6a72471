#pragma once
// Keyboard and gamepad focus for the user interface. One selectable at a time has the focus and
// is marked by a frame drawn around it (a "FocusMarker" child object):
//   arrows, the d-pad or the left stick   move the focus to the nearest reachable widget that way
//                                        (a focused slider steps its value left and right)
//   Tab                                   the next widget in reading order (a higher
//                                        Selectable::focusOrder after the rest), wrapping
//   Enter, the gamepad's A                submit: what a tap on the focused widget does
//   Space                                 submit too, once the focus is shown (never starts it:
//                                        a space typed into a name field stays a space)
//   Escape, the gamepad's B               back: closes an open dropdown list, else presses the
//                                        topmost visible Button marked `cancel`
// A widget is reachable when it is shown, interactable, navigable and a tap at its centre would
// reach it (nothing drawn over it takes the tap); widgets inside a scroll view count while the
// view itself is reachable, and the view scrolls to show the focused one. The first key only
// shows the focus (on the top-left widget when none had it); a finger or the mouse hides the
// marker until the next key. A widget marked `focusOnShow` (a panel's or a tip's main button) takes
// the focus, marker shown, the first frame it is reachable after being shown, so one Enter presses
// it; submit keys pressed within kShowGuardSeconds of that are ignored, so a key meant for driving
// (Space brakes) does not close a tip the moment it opens. Components that act on Escape themselves (the level's pause
// toggle) skip a frame in which back was used here: UiNavigator::backUsed(world).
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
  void sceneUnloading(World&) override {
    drop();
    _pending.clear();
  }

  Selectable* focused(World& world) const;
  // Gives w the focus and shows the marker (nullptr: nobody has it).
  void setFocus(World& world, Selectable* w);
  bool markerShown() const { return _marker != nullptr; }
  // w (focusOnShow) was just shown: it takes the focus as soon as it is reachable, unless it is
  // hidden again first.
  void focusWhenReachable(Selectable* w);

  // Seconds of real time after a focusOnShow widget took the focus in which submit is ignored.
  static constexpr float kShowGuardSeconds = 0.25f;

  // The widgets keys can reach now, in Tab order (focusOrder, then top to bottom, left to right).
  static std::vector<Selectable*> reachable(World& world);
  static bool isReachable(World& world, Selectable& w, bool needNavigable = true);

 private:
  struct Keys {
    int dx = 0, dy = 0;
    bool tab = false, submit = false, space = false, back = false;
    bool any() const { return dx || dy || tab || submit || back; }
  };
  Keys read(World& world);
  bool back(World& world);
  void moveFocus(World& world, Selectable& from, int dx, int dy);
  void showMarker(World& world);
  void hideMarker(World& world);
  void scrollIntoView(World& world, Selectable& w);
  void takePendingFocus(World& world);
  void drop() {
    _focus = nullptr;
    _focusObject = nullptr;
    _marker = nullptr;
  }

  Selectable* _focus = nullptr;
  GameObject* _focusObject = nullptr;  // checked with World::alive before _focus is touched
  GameObject* _marker = nullptr;
  bool _backUsed = false;
  struct Pending {
    Selectable* widget;
    GameObject* object;  // checked with World::alive before widget is touched
  };
  std::vector<Pending> _pending;  // focusOnShow widgets shown and not focused yet, oldest first
  double _shownFocusAt = -1;      // real time the last focusOnShow widget took the focus
  int _stickX = 0, _stickY = 0;   // the left stick's last direction, so one push moves once
};

}  // namespace cr
