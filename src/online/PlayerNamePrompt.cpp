#include "online/PlayerNamePrompt.h"

#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/gfx/TextMarkup.h"
#include "platform/input/Input.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiNavigation.h"

namespace cr {
namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void eraseLastCharacter(std::string& s) {
  while (!s.empty()) {
    const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
    s.pop_back();
    if (!continuation) return;
  }
}

}  // namespace

void PlayerNamePrompt::ask(World& world, const std::string& suggested, Answer answer) {
  PlayerNamePrompt* prompt = world.findObjectOfType<PlayerNamePrompt>(/*includeInactive=*/true);
  if (!prompt) {
    const Template* tmpl = world.assets() ? world.assets()->get<Template>(kTemplateName) : nullptr;
    GameObject* root = tmpl ? instantiate(world, *tmpl) : nullptr;
    prompt = root ? root->getComponent<PlayerNamePrompt>() : nullptr;
    if (!prompt) {
      log::error(std::string("no player-name prompt (template \"") + kTemplateName + "\"); signing in as \"" +
                 suggested + "\"");
      if (root) world.destroy(root);
      if (answer) answer(suggested);
      return;
    }
    world.dontDestroyOnLoad(root);
  }
  prompt->open(suggested, std::move(answer));
}

void PlayerNamePrompt::open(const std::string& suggested, Answer answer) {
  finish(std::nullopt);  // one question at a time
  _answer = std::move(answer);
  _name.clear();
  type(suggested);  // the same rules as typing: no control characters, at most kMaxNameBytes
  // The suggestion starts selected, as in any name field: typing replaces it, Backspace clears it.
  _suggestionSelected = !_name.empty();
  _openedAt = world().time().unscaledTime;
  if (_panel) _panel->setActive(true);
  // Whatever had the keyboard focus lies under the panel now; Enter belongs to the field.
  if (UiNavigator* nav = UiNavigator::of(world())) nav->setFocus(world(), nullptr);
  showName();
}

void PlayerNamePrompt::update() {
  if (!isOpen()) return;
  Input& in = world().input();
  type(in.textTyped());
  if (in.keyDown("return") || in.keyDown("keypad enter")) return Ok();
  // Escape presses the Cancel button through the navigator; alone (no navigator) it is ours.
  if (in.keyDown("escape") && !UiNavigator::backUsed(world())) return Cancel();
  showName();
}

void PlayerNamePrompt::type(const std::string& typed) {
  if (_suggestionSelected && !typed.empty()) {
    _suggestionSelected = false;
    _name.clear();
    if (typed[0] == '\b') return type(typed.substr(1));  // that Backspace cleared the selection
  }
  for (std::size_t i = 0; i < typed.size();) {
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c == '\b') {
      eraseLastCharacter(_name);
      ++i;
      continue;
    }
    const std::size_t n = std::min(sequenceLength(c), typed.size() - i);
    const bool control = c < 0x20 || c == 0x7f;
    // A character that does not fit whole is left out, never cut in half.
    if (!control && _name.size() + n <= kMaxNameBytes) _name.append(typed, i, n);
    i += n;
  }
}

void PlayerNamePrompt::showName() {
  if (!_nameText) return;
  // A name that happens to read as a label tag ("<br>") is shown as typed, not as markup.
  std::string shown = _name;
  if (stripMarkup(shown) != shown)
    for (std::size_t p = shown.find('<'); p != std::string::npos; p = shown.find('<', p + 3))
      shown.replace(p, 1, "\u2039");
  // The caret blinks twice a second, from the moment the question opened.
  const double t = world().time().unscaledTime - _openedAt;
  const bool caret = std::fmod(t, 1.0) < 0.5;
  // A selected suggestion is drawn dimmed until the player types over it or accepts it.
  if (_suggestionSelected) shown = "<color=#9AA6C0>" + shown + "</color>";
  _nameText->text = shown + (caret ? "|" : " ");
}

void PlayerNamePrompt::Ok() {
  if (!isOpen()) return;
  finish(_name);
}

void PlayerNamePrompt::Cancel() {
  if (!isOpen()) return;
  finish(std::nullopt);
}

void PlayerNamePrompt::finish(std::optional<std::string> name) {
  if (!_answer) return;
  Answer answer = std::move(_answer);
  _answer = nullptr;
  if (_panel) _panel->setActive(false);
  answer(std::move(name));
}

}  // namespace cr
