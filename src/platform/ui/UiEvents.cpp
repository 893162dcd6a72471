#include "platform/ui/UiEvents.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"

namespace cr {

static bool wantsPointer(const GameObject& o) {
  for (auto& c : o.components())
    if (!c->destroyed() && c->isActiveAndEnabled() && c->receivesPointerEvents()) return true;
  return false;
}

// Events go to the object hit or, when it has no handler, to its nearest parent that has one.
static GameObject* handlerFor(GameObject* o) {
  for (; o; o = o->parent())
    if (wantsPointer(*o)) return o;
  return nullptr;
}

// Searched apart from the press handler, because the object pressed may ignore drags while a
// parent, such as a scrolling area, takes them.
static GameObject* dragHandlerFor(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (!c->destroyed() && c->isActiveAndEnabled() && c->handlesDrag()) return o;
  return nullptr;
}

// Targets are gathered before any hook runs, as a handler may change the component list. One
// destroyed by an earlier handler is skipped; one merely disabled meanwhile still gets the event.
void sendPointer(GameObject& obj, void (Component::*hook)(PointerEvent&), PointerEvent& e) {
  std::vector<Component*> targets;
  for (auto& c : obj.components())
    if (!c->destroyed() && c->isActiveAndEnabled() && c->receivesPointerEvents()) targets.push_back(c.get());
  for (Component* c : targets)
    if (!c->destroyed()) (c->*hook)(e);
}

bool EventSystem::holdsCanvas(const World& world, const GameObject& root) const {
  if (_canvasWorld != &world || _canvasRevision != world.hierarchyRevision()) {
    _rootHoldsCanvas.clear();
    _canvasWorld = &world;
    _canvasRevision = world.hierarchyRevision();
  }
  auto [it, added] = _rootHoldsCanvas.try_emplace(&root, false);
  if (added) it->second = root.getComponentInChildren<Canvas>() != nullptr;
  return it->second;
}

const std::vector<GameObject*>& EventSystem::canvasRoots(const World& world) const {
  if (_rootsWorld != &world || _rootsRevision != world.hierarchyRevision()) {
    _canvasRoots.clear();
    for (GameObject* r : world.roots())
      if (holdsCanvas(world, *r)) _canvasRoots.push_back(r);
    _rootsWorld = &world;
    _rootsRevision = world.hierarchyRevision();
  }
  return _canvasRoots;
}

GameObject* EventSystem::raycast(World& world, Vec2 p) const {
  // Every widget's rectangle builds on its parents': each is worked out once for this walk.
  ScreenRectMemo rects;
  // Draw order: canvases by sorting order, then hierarchy order (later draws on top).
  struct Hit {
    int sort;
    std::size_t order;
    GameObject* obj;
  };
  std::vector<Hit> hits;
  std::size_t order = 0;
  // Starting at roots and going down only through active objects, an object is active in the
  // hierarchy exactly when it is active itself.
  auto walk = [&](auto& self, GameObject* o, int sort) -> void {
    if (!o->activeSelf()) return;
    Canvas* canvas = o->getComponent<Canvas>();
    if (canvas) sort = canvas->sortingOrder;
    ++order;
    RectTransform* rt = o->getComponent<RectTransform>();
    if (rt && rt->isActiveAndEnabled() && !canvas && rt->containsScreenPoint(p)) {
      if (GameObject* h = handlerFor(o)) hits.push_back({sort, order, h});
      else {
        // An image that is a raycast target blocks what lies under it, handler or not.
        if (Image* img = o->getComponent<Image>(); img && img->isActiveAndEnabled() && img->raycastTarget)
          hits.push_back({sort, order, nullptr});
      }
    }
    // Nothing in the walk changes the tree: the children are visited in place.
    const std::vector<GameObject*>& children = o->children();
    for (std::size_t i = 0; i < children.size(); ++i) self(self, children[i], sort);
  };
  // A root destroyed this frame leaves the world's roots at once but moves no revision until the
  // destruction is carried out.
  for (GameObject* r : canvasRoots(world))
    if (!r->destroyed()) walk(walk, r, 0);
  if (hits.empty()) return nullptr;
  auto top = std::max_element(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.sort != b.sort ? a.sort < b.sort : a.order < b.order;
  });
  return top->obj;
}

GameObject* EventSystem::pressedBy(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : it->second.pressed;
}

// Clears the pointers but keeps the entry; without it the finger's release would look unseen and
// be pressed as a new tap.
void EventSystem::objectDeactivated(GameObject& obj) {
  for (auto& [id, p] : _pointers) {
    if (p.pressed == &obj) p.pressed = nullptr;
    if (p.hovered == &obj) p.hovered = nullptr;
    if (p.dragTarget == &obj) p.dragTarget = nullptr;
  }
}

void EventSystem::press(World& world, PointerState& ps, PointerEvent& e) {
  ps = PointerState{};
  ps.pressPosition = ps.last = e.position;
  GameObject* hit = raycast(world, e.position);
  // Stored before any event goes out, so that a handler deactivating the object can have these
  // cleared.
  ps.pressed = hit;
  ps.hovered = hit;
  e.pressPosition = e.position;
  e.pressed = hit;
  if (hit) {
    sendPointer(*hit, &Component::onPointerEnter, e);
    if (world.alive(hit)) sendPointer(*hit, &Component::onPointerDown, e);
  }
}

void EventSystem::beforeStarts(World& world) {
  for (const Touch& t : world.input().touches()) {
    // A finger that went down and up within one frame reaches us already ended, with no press
    // seen: it is pressed here first (at the release point, the only one the frame kept), so a
    // quick tap still clicks.
    const bool unseen = _pointers.find(t.fingerId) == _pointers.end();
    // Creates the entry if it is missing, so the unseen check has to come first.
    PointerState& ps = _pointers[t.fingerId];
    PointerEvent e;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    if (t.phase == TouchPhase::Began) {
      press(world, ps, e);
      continue;
    }
    if (unseen && t.phase == TouchPhase::Ended) press(world, ps, e);
    e.pressPosition = ps.pressPosition;
    e.pressed = ps.pressed;
    if (!world.alive(ps.pressed)) ps.pressed = nullptr;
    if (!world.alive(ps.hovered)) ps.hovered = nullptr;
    if (t.phase == TouchPhase::Moved) {
      GameObject* over = raycast(world, t.position);
      if (over != ps.hovered) {
        if (ps.hovered) sendPointer(*ps.hovered, &Component::onPointerExit, e);
        if (over) sendPointer(*over, &Component::onPointerEnter, e);
        ps.hovered = over;
      }
      if (ps.pressed) {
        // Measured from the press point, so two moves of 6 the same way make 12 and pass a
        // threshold of 10. The flag then stays set, even with no drag handler or when the finger
        // comes back, and rules out a click.
        if (!ps.dragging && (t.position - ps.pressPosition).length() >= dragThreshold) {
          ps.dragging = true;
          ps.dragTarget = dragHandlerFor(ps.pressed);
          e.dragging = true;
          if (ps.dragTarget) sendPointer(*ps.dragTarget, &Component::onBeginDrag, e);
        }
        if (ps.dragging && world.alive(ps.dragTarget)) {
          e.dragging = true;
          sendPointer(*ps.dragTarget, &Component::onDrag, e);
        }
      }
      ps.last = t.position;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      e.dragging = ps.dragging;
      GameObject* pressed = ps.pressed;
      if (pressed) {
        sendPointer(*pressed, &Component::onPointerUp, e);
        // Cast after the up handlers, so the click depends on what lies under the finger once they
        // have run.
        GameObject* over = world.alive(pressed) ? raycast(world, t.position) : nullptr;
        if (ps.dragging && world.alive(ps.dragTarget)) sendPointer(*ps.dragTarget, &Component::onEndDrag, e);
        // A cancelled touch still gets up, end-drag and exit, but no click.
        if (t.phase == TouchPhase::Ended && over == pressed && !ps.dragging && world.alive(pressed))
          sendPointer(*pressed, &Component::onPointerClick, e);
      }
      if (ps.hovered && world.alive(ps.hovered)) sendPointer(*ps.hovered, &Component::onPointerExit, e);
      // Erased last, since ps refers into this entry and pressedBy still answers during the
      // handlers above.
      _pointers.erase(t.fingerId);
    }
  }
}

}  // namespace cr
