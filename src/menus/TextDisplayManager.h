#pragma once
// Names the selected level by its room ("Kitchen - Level 12") from the preference "ActualScene",
// followed every frame so the label changes as soon as the level select writes a new selection.
// On creation a missing "ActualScene" becomes "LevelEasy1", and "LevelUltraHard43" (what finishing
// the very last level leaves behind) becomes "LevelUltraHard42".
#include <string>
#include <string_view>

#include "game/FaultOnce.h"
#include "platform/core/Component.h"

namespace cr {

class Text;

class TextDisplayManager : public Component {
 public:
  void awake() override;
  void update() override;

  // The label for a scene name ("LevelMedium12" -> "Kitchen - Level 12"); empty when the name
  // is no level of the five difficulties.
  static std::string labelFor(std::string_view sceneName);

  Text* _actualSelectedLv = nullptr;  // the label (scene)
  std::string ActualScene;            // "ActualScene" with all but letters and commas removed

 private:
  std::string _shownFor;  // the preference value the label was built from
  FaultOnce _wrongScene;  // "ActualScene" names no level: logged once while it stays so
};

}  // namespace cr
