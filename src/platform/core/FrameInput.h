#pragma once
// What the world needs of the frame's input: one call at the start of each frame that applies the
// events queued since the last one. The input module's Input implements it; World keeps it behind
// this interface so that core stays below input.
namespace cr {

class World;

class FrameInput {
 public:
  virtual ~FrameInput() = default;
  virtual void beginFrame(World& world) = 0;
};

}  // namespace cr
