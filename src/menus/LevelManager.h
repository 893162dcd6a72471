#pragma once
// Development leftover: a map from level id to Level, each id kept once. Nothing reads it.
#include <map>

#include "platform/core/Component.h"

namespace cr {

class Level;

class LevelManager : public Component {
 public:
  void AddNewLevel(int levelId, Level* thisLevel) { LevelDictionary.try_emplace(levelId, thisLevel); }

  std::map<int, Level*> LevelDictionary;
};

}  // namespace cr
