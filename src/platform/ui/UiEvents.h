#pragma once
// Pointer events: each touch (the mouse's left button is finger 0) is routed to the topmost
// user-interface object under it that wants pointer events. The object pressed keeps the touch
// until release: it gets down, begin-drag/drag/end-drag while the finger moves past a small
// threshold, up, and a click when released over it without dragging. Objects the finger slides
// onto or off get enter and exit. A press and release within one frame is a full tap.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cr {

class RectTransform;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the last event of this pointer
  Vec2 pressPosition;  // where the finger went down
  GameObject* pressed = nullptr;
  bool dragging = false;
  bool used = false;  // a handler may mark it used
};

class Button;

class EventSystem final : public WorldSystem {
 public:
  float dragThreshold = 10.f;  // screen pixels
  // Told of every button press (a tap, a key's submit, a scripted press) before its calls run:
  // replays record the taps that change the game's state.
  std::function<void(Button&)> onButtonPressed;

  void beforeStarts(World& world) override;
  void objectDeactivated(GameObject& obj) override;
  // Fingers held across a load keep their entry (emptied), so their release is not a new tap.
  void sceneUnloading(World&) override {
    for (auto& [id, p] : _pointers) p = PointerState{};
  }

  // The topmost object under a screen point that receives pointer events, or nullptr.
  GameObject* raycast(World& world, Vec2 screenPoint) const;
  // The object a pointer currently holds.
  GameObject* pressedBy(int pointerId) const;

 private:
  struct PointerState {
    GameObject* pressed = nullptr;
    GameObject* hovered = nullptr;
    GameObject* dragTarget = nullptr;
    Vec2 pressPosition, last;
    bool dragging = false;
  };
  // A new press of ps at e.position: enter and down on the object hit.
  void press(World& world, PointerState& ps, PointerEvent& e);
  // Whether a root object has a canvas under it (active): asked of every root at each raycast,
  // answered from a walk of its tree kept until the world's hierarchy revision moves.
  bool holdsCanvas(const World& world, const GameObject& root) const;
  // The roots that hold a canvas, in the world's order, as of the hierarchy revision they were
  // gathered at (a root's parent, staging and place in the order move only with that revision;
  // a root destroyed since is skipped by the caller).
  const std::vector<GameObject*>& canvasRoots(const World& world) const;

  std::map<int, PointerState> _pointers;
  mutable const World* _canvasWorld = nullptr;
  mutable uint64_t _canvasRevision = 0;
  mutable std::unordered_map<const GameObject*, bool> _rootHoldsCanvas;
  mutable const World* _rootsWorld = nullptr;
  mutable uint64_t _rootsRevision = 0;
  mutable std::vector<GameObject*> _canvasRoots;
};

// Sends one pointer hook to every enabled component on obj that receives pointer events.
void sendPointer(GameObject& obj, void (Component::*hook)(PointerEvent&), PointerEvent& e);

}  // namespace cr
