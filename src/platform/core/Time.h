#pragma once
#include <cstdint>

namespace cr {

// Frame timing. Game time is scaled by timeScale (0 stops it, physics included); real time is not.
struct Time {
  float timeScale = 1.f;
  float fixedDeltaTime = 0.02f;      // seconds of game time per physics step
  float maximumDeltaTime = 0.3333f;  // game seconds a frame may advance physics by at most
  // Read-only for game code (the world writes them):
  float deltaTime = 0;  // scaled; equals fixedDeltaTime inside fixedUpdate
  float unscaledDeltaTime = 0;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace cr
