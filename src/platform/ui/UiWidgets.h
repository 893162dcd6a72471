#pragma once
// Interactive widgets. Their events call component methods bound in the scene (see Event).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace cr {

class Image;
class Text;
class RectTransform;

// The colour tint that shows a widget's state on its target image.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static void reflect(StructFields<ColorBlock>& f);
};

// Anything the player presses. Besides pointers, the keyboard and a gamepad reach every
// selectable through the UiNavigator (UiNavigation.h): it moves the focus, marks the focused
// widget and calls submit() and move() on it.
class Selectable : public Component {
 public:
  bool interactable = true;
  Image* targetGraphic = nullptr;
  ColorBlock colors;
  bool navigable = true;  // false: the keyboard and gamepad focus skip it (driving controls)
  // true: takes the keyboard and gamepad focus each time it is shown (a panel's or a tip's main
  // button), so one Enter presses it.
  bool focusOnShow = false;
  // Tab walks widgets of a lower focusOrder first, each group in reading order (1: after the
  // rest, such as a link out of the game).
  int focusOrder = 0;

  // Enter or the gamepad's A on the focused widget: what a tap does.
  virtual void submit() {}
  // An arrow on the focused widget (dx, dy in -1..1, y up). True when the widget used it (a
  // slider steps its value), false when the focus should move on.
  virtual bool move(int /*dx*/, int /*dy*/) { return false; }
  bool receivesPointerEvents() const override { return true; }
  void onPointerDown(PointerEvent&) override;
  void onPointerUp(PointerEvent&) override;
  void onEnable() override;
  bool pressed() const { return _pressed; }
  void setInteractable(bool on) {
    interactable = on;
    applyTint();
  }

 protected:
  void applyTint();
  bool _pressed = false;
};

class Button : public Selectable {
 public:
  Event onClick;
  bool cancel = false;  // "back" (Escape, gamepad B) presses the topmost visible cancel button
  void submit() override { press(); }
  void onPointerClick(PointerEvent&) override;
  // As a finger's tap would (scripted input, tests).
  void press();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  bool isOn = false;
  ToggleGroup* group = nullptr;
  Image* graphic = nullptr;  // the check mark, shown while on
  Event onValueChanged;      // dynamic value: the new bool

  void onPointerClick(PointerEvent&) override;
  void submit() override;
  void start() override;
  void onDestroy() override;
  // Sets the state; notifies the bound calls unless silent.
  void setIsOn(bool on, bool notify = true);

 private:
  void showGraphic();
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<Toggle*> toggles() const { return _toggles; }
  bool anyTogglesOn() const;
  Toggle* activeToggle() const;
  void setAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  void turnedOn(Toggle* t, bool notify);
  std::vector<Toggle*> _toggles;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  RectTransform* fillRect = nullptr;    // stretched from the left edge to the value
  RectTransform* handleRect = nullptr;  // centred on the value
  Event onValueChanged;                 // dynamic value: the new float
  void setValue(float v, bool notify = true);
  void onEnable() override;
  float normalizedValue() const;
  void onPointerDown(PointerEvent&) override;
  void onDrag(PointerEvent&) override;
  bool handlesDrag() const override { return true; }
  // Left and right step the value by a tenth of the range (one for whole numbers).
  bool move(int dx, int dy) override;

 private:
  void setFromPointer(Vec2 screen);
  void placeParts();
};

class Scrollbar : public Selectable {
 public:
  float value = 0;  // 0..1
  float size = 0.2f;
  bool vertical = true;
  Event onValueChanged;
  void setValue(float v, bool notify = true);
  void onDrag(PointerEvent&) override;
  bool handlesDrag() const override { return true; }
};

class DropdownItem;

// A dropdown: the chosen option index and the option texts. A tap (or submit) opens the option
// list: a "Dropdown List" object on top of its canvas, one "Item<i>" per option, over a "Blocker"
// that covers the screen; picking an item sets the value, a tap beside the list closes it.
class Dropdown : public Selectable {
 public:
  static constexpr const char* kListName = "Dropdown List";
  static constexpr const char* kBlockerName = "Blocker";
  std::vector<std::string> options;
  int value = 0;
  Text* captionText = nullptr;  // shows the chosen option; scene value
  float itemHeight = 64;        // reference pixels per option in the list
  Event onValueChanged;         // dynamic value: the new index
  void setValue(int v, bool notify = true);
  void start() override { showCaption(); }
  void onDisable() override { hide(); }
  void onPointerClick(PointerEvent&) override;
  void submit() override;

  bool expanded() const { return _list != nullptr; }
  void show();
  void hide();
  // The list's item for option i while it is open, else nullptr.
  DropdownItem* item(int i) const;

 private:
  friend class DropdownItem;
  void pick(int index);
  void showCaption();
  GameObject* _list = nullptr;
  GameObject* _blocker = nullptr;
  std::vector<DropdownItem*> _items;
};

// One option of an open dropdown list.
class DropdownItem : public Selectable {
 public:
  Dropdown* dropdown = nullptr;
  int index = 0;
  void onPointerClick(PointerEvent&) override { submit(); }
  void submit() override;
};

// A scroll view: dragging moves its content child; the scroll bar follows (vertical list).
class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;
  Scrollbar* verticalScrollbar = nullptr;
  bool vertical = true, horizontal = false;
  bool receivesPointerEvents() const override { return true; }
  bool handlesDrag() const override { return true; }
  void onDrag(PointerEvent& e) override;
  // 0 = bottom, 1 = top, like the layout's y axis.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
};

}  // namespace cr
