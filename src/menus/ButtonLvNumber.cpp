/*
 * Finds the parent toggle once, then each frame picks the label text from its interactable state.
 */
#include "menus/ButtonLvNumber.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void ButtonLvNumber::awake() { _thisButton = gameObject().getComponentInParent<Toggle>(); }

void ButtonLvNumber::update() {
  if (!_thisButton) return;
  const bool open = _thisButton->interactable;
  _text = gameObject().getComponentInChildren<Text>();
  if (!_text) return;
  const std::string& want = open ? gameObject().name() : std::string(kLockedText);
  // Assigned only on a change, so an unchanged label is not rewritten every frame.
  if (_text->text != want) _text->text = want;
}

}  // namespace cr
