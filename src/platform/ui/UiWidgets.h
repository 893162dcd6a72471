#pragma once
// Interactive widgets. Their events call component methods bound in the scene (see Event).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace cr {

class Image;
class RectTransform;

// The colour tint that shows a widget's state on its target image.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static void reflect(StructFields<ColorBlock>& f) {
    f.field("normalColor", &ColorBlock::normalColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor);
  }
};

class Selectable : public Component {
 public:
  bool interactable = true;
  Image* targetGraphic = nullptr;
  ColorBlock colors;
  bool receivesPointerEvents() const override { return true; }
  void onPointerDown(PointerEvent&) override;
  void onPointerUp(PointerEvent&) override;
  void onEnable() override { applyTint(); }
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
  Event onValueChanged;  // dynamic value: the new float
  void setValue(float v, bool notify = true);
  float normalizedValue() const;
  void onPointerDown(PointerEvent&) override;
  void onDrag(PointerEvent&) override;
  bool handlesDrag() const override { return true; }

 private:
  void setFromPointer(Vec2 screen);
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

// A dropdown: the chosen option index and the option texts.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  bool expanded = false;
  Event onValueChanged;  // dynamic value: the new index
  void setValue(int v, bool notify = true);
  void onPointerClick(PointerEvent&) override { expanded = !expanded; }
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
