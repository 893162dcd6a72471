#pragma once
// Plays a replay's inputs into a world: the runner takes each frame's real time from nextFrame(),
// the player's car gets each physics step's recorded inputs (steering, pedal, brake, gear lever),
// and the recorded taps press the same buttons (or keys bound in code) on the same frame and in
// the same phase. Nothing is read from the devices. What does not fit (a tap whose button is not
// there, more physics steps than were recorded) is kept as the divergence; the run goes on.
#include <string>

#include "platform/core/World.h"
#include "replay/ReplayFormat.h"
#include "vehicle/CarController.h"

namespace cr {

class ReplayPlayer final : public WorldSystem, public DriveInputHook {
 public:
  explicit ReplayPlayer(const Replay& replay) : _replay(replay) {}

  // The real time of the next frame, false once every recorded frame has run.
  bool nextFrame(float& dt) const;
  // Starts over (the viewer's restart): the runner then loads the level again.
  void rewind();
  int framesRun() const { return _frame + 1; }
  int framesTotal() const { return int(_replay.frameDts.size()); }
  std::size_t stepsUsed() const { return _step; }
  // Empty while the run follows the recording.
  const std::string& divergence() const { return _divergence; }

  void beforeStarts(World& w) override;
  void afterUpdate(World& w) override;
  bool stepInput(CarController& car, DriveInput& input) override;

 private:
  void runTaps(World& w, uint8_t phase);
  void diverge(const std::string& why);

  const Replay& _replay;
  int _frame = -1;
  std::size_t _step = 0;
  std::size_t _tap = 0;
  CarController* _car = nullptr;
  std::string _divergence;
};

}  // namespace cr
