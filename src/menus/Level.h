#pragma once
// Development leftover: a level's id (the active scene's build index), which AddNewLevel hands to
// the first LevelManager of the loaded scenes. Nothing reads it.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class Level : public Component {
 public:
  void start() override;
  void AddNewLevel();

  int32_t LevelId = 0;

 private:
  bool _unlocked = false;  // never used
};

}  // namespace cr
