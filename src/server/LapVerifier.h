#pragma once
// What the lap submission asks of a re-simulation: the replay file's bytes in, the verdict out.
// The server runs the game's own verifier in worker processes (VerifierPool); tests may put a
// double in its place.
#include <cstdint>
#include <string>
#include <vector>

namespace cr::server {

struct LapVerdict {
  enum class Kind { Identical, Different, Unreadable, OtherVersion, Failed };
  Kind kind = Kind::Failed;  // Failed: the run did not finish (CPU limit, worker lost, pool busy)
  std::string level;
  int recordedLapMs = -1;
  int reproducedLapMs = -1;
  std::string reason;
};

class LapVerifier {
 public:
  virtual ~LapVerifier() = default;
  // Called from request threads at once; blocks until the run ends.
  virtual LapVerdict verify(const std::vector<uint8_t>& replayFile) = 0;
};

}  // namespace cr::server
