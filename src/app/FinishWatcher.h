#pragma once
// `--until-finish`: ends the run (a quit request at the end of the frame) once the level's
// finish line reports the car across it (FinishLine.IsFinished on "FinishLine").
#include "platform/core/World.h"

namespace cr {

class FinishWatcher final : public WorldSystem {
 public:
  void afterUpdate(World& w) override;
  bool finished() const { return _finished; }

 private:
  bool _finished = false;
};

}  // namespace cr
