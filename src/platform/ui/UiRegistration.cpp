// Registration of the user interface's scene components: canvases and layout rectangles, images
// and texts, the widgets, and pointer-event bindings.
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "platform/ui/internal/EventTrigger.h"

namespace cr {

// Adds the fields inherited from Selectable to a widget's builder, so a new Selectable field is
// registered here once for the Button, Toggle, Slider, Scrollbar and Dropdown below.
template <class T>
static void selectableFields(TypeBuilder<T>& b) {
  // b's type depends on T, so the template keyword is needed for the compiler to read the < after
  // baseField as a template argument list. The parts of colors are named in ColorBlock::reflect.
  b.template baseField<Selectable>("interactable", &Selectable::interactable)
      .template baseField<Selectable>("targetGraphic", &Selectable::targetGraphic)
      .template baseField<Selectable>("colors", &Selectable::colors)
      .template baseField<Selectable>("navigable", &Selectable::navigable)
      .template baseField<Selectable>("focusOnShow", &Selectable::focusOnShow)
      .template baseField<Selectable>("focusOrder", &Selectable::focusOrder);
}

// Binds names to the C++ members themselves, not to setters, so a value stored through such a
// binding skips the clamping and the events of setValue. The rows and the blocker of an open
// dropdown have no entry, since Dropdown::show builds them in code.
void registerUiComponents(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder);
  r.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("fillMethod", &Image::fillMethod, FieldRange::oneOf({0, 1, 2, 4}))
      .field("fillAmount", &Image::fillAmount)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise);
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment, FieldRange::between(0, 8))
      .field("raycastTarget", &Text::raycastTarget)
      .field("shrinkToFit", &Text::shrinkToFit)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth, FieldRange::between(0, 20));
  {
    // The builder needs a name here: selectableFields takes it by non-const reference, which a
    // temporary cannot bind to. The braces let each widget reuse b.
    auto b = r.add<Button>("Button");
    selectableFields(b);
    // press is bound as a method, so a call by name passes the same interactable and active checks
    // as a tap.
    b.field("onClick", &Button::onClick).field("cancel", &Button::cancel).method("press", &Button::press);
  }
  {
    auto b = r.add<Toggle>("Toggle");
    selectableFields(b);
    b.field("isOn", &Toggle::isOn)
        .field("group", &Toggle::group)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
  }
  // The group's members are not a field; each Toggle adds itself through its own group reference
  // when it starts.
  r.add<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  {
    auto b = r.add<Slider>("Slider");
    selectableFields(b);
    // Slider::onEnable places the fill and the handle from these values, so a slider shows its
    // stored value without a setValue call.
    b.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
  }
  {
    auto b = r.add<Scrollbar>("Scrollbar");
    selectableFields(b);
    b.field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("vertical", &Scrollbar::vertical)
        .field("onValueChanged", &Scrollbar::onValueChanged);
  }
  {
    auto b = r.add<Dropdown>("Dropdown");
    selectableFields(b);
    // itemHeight is limited to positive values because Dropdown::show multiplies it by the number
    // of options to size the list and place the rows.
    b.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("captionText", &Dropdown::captionText)
        .field("itemHeight", &Dropdown::itemHeight, FieldRange::positive())
        .field("onValueChanged", &Dropdown::onValueChanged);
  }
  r.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .field("vertical", &ScrollRect::vertical)
      .field("horizontal", &ScrollRect::horizontal);
  r.add<EventTrigger>("EventTrigger")
      .field("pointerDown", &EventTrigger::pointerDown)
      .field("pointerUp", &EventTrigger::pointerUp)
      .field("pointerClick", &EventTrigger::pointerClick)
      .field("pointerEnter", &EventTrigger::pointerEnter)
      .field("pointerExit", &EventTrigger::pointerExit);
}

}  // namespace cr
