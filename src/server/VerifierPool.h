#pragma once
// A bounded pool of worker processes that re-simulate replays with the game's own code. The
// game's verifier runs one replay at a time per process (process-wide registry, log and culture),
// so parallel verification means processes: each worker is this program started again with
// --verify-worker, reading requests on stdin and answering on fd 3 (one socket pair).
//
// Limits: each run may use `cpuSeconds` of CPU (RLIMIT_CPU, raised by the worker before each run;
// the kernel ends a worker that goes past it) and twice that plus a second of wall time (the pool
// kills it). A lost worker is started again; its request answers Failed. A request waits at most
// `queueWaitMs` for a free worker, then answers Failed ("busy").
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/LapVerifier.h"

namespace cr::server {

class VerifierPool : public LapVerifier {
 public:
  struct Options {
    int workers = 2;
    int cpuSeconds = 5;
    int queueWaitMs = 10000;
    std::string contentDir;                    // empty: the game's own content
    std::string workerExe = "/proc/self/exe";  // a carpet-rally-server (tests name the built one)
  };
  // Workers running now (tests).
  std::vector<pid_t> workerPids();
  explicit VerifierPool(Options options);
  ~VerifierPool() override;
  LapVerdict verify(const std::vector<uint8_t>& replayFile) override;

 private:
  struct Worker {
    pid_t pid = -1;
    int fd = -1;  // our end of the worker's socket pair
  };
  bool spawn(Worker& w);
  void reap(Worker& w);
  LapVerdict run(Worker& w, const std::vector<uint8_t>& bytes);

  Options _o;
  std::mutex _m;
  std::condition_variable _cv;
  std::vector<Worker> _workers;
  std::vector<std::size_t> _free;
};

// The worker's side: serves requests until stdin closes. Returns the exit status.
int runVerifyWorker(int cpuSeconds, const std::string& contentDir);

}  // namespace cr::server
