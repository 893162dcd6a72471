/*
 * Acts once, in start; a missing engine object is logged and time stops all the same.
 */
#include "level/EndOfGame.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

void EndOfGame::start() {
  if (_engine && world().alive(_engine)) _engine->setActive(false);
  else log::error("EndOfGame: no engine sound object set");
  world().time().timeScale = 0.f;
}

}  // namespace cr
