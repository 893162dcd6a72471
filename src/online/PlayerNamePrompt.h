#pragma once
// The player-name question of the interactive sign-in, drawn by the game's own UI: a panel
// "Choose your player name" over everything else, with a text field pre-filled with the suggested
// name. Typing edits the name (Backspace erases); OK or Enter answers it, Cancel or Escape answers
// nullopt. The prompt lives on one object that survives scene loads, built from the template
// "PlayerNamePrompt" the first time it is needed; the panel shows only while a question is open.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Text;
class World;

class PlayerNamePrompt : public Component {
 public:
  using Answer = std::function<void(std::optional<std::string>)>;
  static constexpr const char* kTemplateName = "PlayerNamePrompt";
  // The longest name a player profile keeps, in UTF-8 bytes; the field takes no more.
  static constexpr std::size_t kMaxNameBytes = 32;

  // Opens the question (a question still open is answered nullopt first). Without the template
  // the suggestion is answered at once, with a log line, so sign-in still works.
  static void ask(World& world, const std::string& suggested, Answer answer);

  void open(const std::string& suggested, Answer answer);
  void update() override;
  void Ok();
  void Cancel();
  bool isOpen() const { return bool(_answer); }
  const std::string& name() const { return _name; }

  GameObject* _panel = nullptr;  // the backdrop and card, shown while asking
  Text* _nameText = nullptr;     // the field's text

 private:
  void type(const std::string& typed);
  void showName();
  void finish(std::optional<std::string> name);

  std::string _name;
  bool _suggestionSelected = false;  // the pre-filled name, replaced by the first key typed
  Answer _answer;
  double _openedAt = 0;  // unscaled time, for the caret's blink
};

}  // namespace cr
