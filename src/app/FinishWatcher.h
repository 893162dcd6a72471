#pragma once
// `--until-finish`: ends the run (a quit request at the end of the frame) once the level's finish
// is fully processed: the finish line reports the car across it (FinishLine.IsFinished on
// "FinishLine") and the finish panel's summary has been filled, which records the best time,
// writes the save and sends the board report (0.35 s of game time after the line). A scene
// without a summary ends at the line.
#include "platform/core/World.h"

namespace cr {

class FinishLine;
class FinishRewardUI;

class FinishWatcher final : public WorldSystem {
 public:
  void afterUpdate(World& w) override;
  bool finished() const { return _finished; }

 private:
  bool _finished = false;
  // The finish line and the finish panel's summary as looked up at this hierarchy revision of the
  // world (asked every frame).
  FinishLine* _finish = nullptr;
  const FinishRewardUI* _summary = nullptr;
  uint64_t _revision = 0, _summaryRevision = 0;
};

}  // namespace cr
