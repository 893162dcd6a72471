#pragma once
// Development leftover: three test buttons. Level1 opens LevelEasy1; Level2 and Level3 open the
// next level only when the integer preference of the one before ("LevelEasy1", "LevelEasy2") is 1,
// which nothing writes.
#include "platform/core/Component.h"

namespace cr {

class LevelManagerTestowy : public Component {
 public:
  void Level1();
  void Level2();
  void Level3();
};

}  // namespace cr
