#pragma once
// The move-on step after a skip: the next scene in build order, or the main menu when the level
// was entered without a skip to spend. The balance is the one taken at the level's start, so the
// step still moves on after the skip has spent the last one.
#include <cstdint>

#include "platform/core/Component.h"

namespace cr {

class SkipContiune : public Component {
 public:
  void start() override;
  void Continue();

 private:
  int _sceneIndex = -1;      // build index of this level
  int32_t _skipsAmount = 0;  // skips held when the level started
};

}  // namespace cr
