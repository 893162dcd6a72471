/*
 * Runs both ends of a length-prefixed binary exchange over a socket pair. On the server side,
 * verify claims a worker index from the shared free list under the mutex, run sends one request
 * and reads one answer outside the lock, and the index then goes back. On the worker side,
 * runVerifyWorker loops over requests, calls the replay verifier and writes each verdict. An
 * exchange that breaks off midway ends that worker, and its slot gets a fresh one.
 */
#include "server/VerifierPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <span>

#include "app/ReplayVerifier.h"
#include "server/ServerLog.h"

extern char** environ;

namespace cr::server {

namespace {

using Clock = std::chrono::steady_clock;

// Moves all of buf through fd before the deadline; false on EOF, error or time out.
bool writeAll(int fd, const uint8_t* p, std::size_t n, Clock::time_point deadline) {
  while (n > 0) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) return false;
    pollfd pf{fd, POLLOUT, 0};
    if (poll(&pf, 1, left) <= 0) continue;
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);  // a dead worker is an error here, not a SIGPIPE
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

bool readAll(int fd, uint8_t* p, std::size_t n, Clock::time_point deadline) {
  while (n > 0) {
    // The time left is recomputed from one fixed deadline, so an answer trickling in small pieces
    // earns no extra time.
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) return false;
    pollfd pf{fd, POLLIN, 0};
    if (poll(&pf, 1, left) <= 0) continue;
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (r <= 0) return false;
    p += r;
    n -= std::size_t(r);
  }
  return true;
}

// Plain blocking versions for the worker's side.
bool readFd(int fd, void* p, std::size_t n) {
  auto* b = static_cast<uint8_t*>(p);
  while (n > 0) {
    ssize_t r = ::read(fd, b, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    b += r;
    n -= std::size_t(r);
  }
  return true;
}

bool writeFd(int fd, const void* p, std::size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  while (n > 0) {
    ssize_t w = ::write(fd, b, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    b += w;
    n -= std::size_t(w);
  }
  return true;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first: 258 goes out as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t getU32(const uint8_t* p) {
  // Each byte is widened before its shift, because a top byte of 128 or more shifted by 24 would
  // not fit a signed int.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kMaxRequestBytes = 4u << 20;
// Both ends depend on this: the worker cuts its texts to it, and the pool refuses longer ones.
constexpr uint32_t kMaxTextBytes = 4096;

LapVerdict failed(std::string why) {
  LapVerdict v;
  v.kind = LapVerdict::Kind::Failed;
  v.reason = std::move(why);
  return v;
}

}  // namespace

VerifierPool::VerifierPool(Options options) : _o(std::move(options)) {
  _workers.resize(std::size_t(std::max(1, _o.workers)));
  for (std::size_t i = 0; i < _workers.size(); ++i) {
    spawn(_workers[i]);
    // The slot counts as free even when spawn failed; its pid is then still -1 and run tries the
    // start again.
    _free.push_back(i);
  }
}

VerifierPool::~VerifierPool() {
  for (Worker& w : _workers) reap(w);
}

bool VerifierPool::spawn(Worker& w) {
  // One socket pair: the worker reads requests on fd 0 and answers on fd 3, both its end.
  int sv[2];
  // Close-on-exec keeps this pair out of workers started later. A stray copy of our end would stop
  // this worker from seeing end of file when we close ours. The dup2 copies below lose the flag
  // and survive.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
  posix_spawn_file_actions_adddup2(&fa, sv[1], 3);
  posix_spawn_file_actions_adddup2(&fa, 2, 1);       // the game's terminal lines go to the server's log
  posix_spawn_file_actions_addclosefrom_np(&fa, 4);  // no client socket outlives its request in a worker
  std::string cpu = std::to_string(_o.cpuSeconds);
  std::vector<std::string> args = {"carpet-rally-server", "--verify-worker", "--cpu-seconds", cpu};
  if (!_o.contentDir.empty()) {
    args.push_back("--content");
    args.push_back(_o.contentDir);
  }
  // These pointers lead into the strings of args, so args must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, _o.workerExe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // With our copy of the worker's end closed, a dead worker shows up as end of file in readAll.
  close(sv[1]);
  if (rc != 0) {
    close(sv[0]);
    logLine("verifier: could not start a worker");
    return false;
  }
  w = Worker{pid, sv[0]};
  return true;
}

void VerifierPool::reap(Worker& w) {
  if (w.fd >= 0) close(w.fd);
  if (w.pid > 0) {
    kill(w.pid, SIGKILL);
    // Collecting the killed child leaves no zombie. The reset below then makes a second reap
    // harmless and tells run that the slot is empty.
    waitpid(w.pid, nullptr, 0);
  }
  w = Worker{};
}

LapVerdict VerifierPool::run(Worker& w, const std::vector<uint8_t>& bytes) {
  if (w.pid <= 0 && !spawn(w)) return failed("no verifier worker");
  // One deadline covers the request and the whole answer: 5 CPU seconds give 2000 * 5 + 1000 =
  // 11000 ms.
  auto deadline = Clock::now() + std::chrono::milliseconds(2000 * _o.cpuSeconds + 1000);
  std::vector<uint8_t> req;
  putU32(req, uint32_t(bytes.size()));
  req.insert(req.end(), bytes.begin(), bytes.end());
  // Four 32-bit numbers: verdict kind, recorded lap, reproduced lap and the length of the level
  // text that follows.
  uint8_t head[16];
  bool ok = writeAll(w.fd, req.data(), req.size(), deadline) && readAll(w.fd, head, 16, deadline);
  LapVerdict v;
  std::string texts[2];
  if (ok) {
    uint32_t kind = getU32(head);
    v.recordedLapMs = int(getU32(head + 4));
    v.reproducedLapMs = int(getU32(head + 8));
    uint32_t levelLen = getU32(head + 12);
    uint8_t len4[4];
    // The kind is checked before it is cast to the enum, and the length before it sizes a buffer.
    ok = kind <= uint32_t(LapVerdict::Kind::Failed) && levelLen <= kMaxTextBytes;
    if (ok) {
      v.kind = LapVerdict::Kind(kind);
      texts[0].resize(levelLen);
      ok = readAll(w.fd, reinterpret_cast<uint8_t*>(texts[0].data()), levelLen, deadline) &&
           readAll(w.fd, len4, 4, deadline) && getU32(len4) <= kMaxTextBytes;
    }
    if (ok) {
      texts[1].resize(getU32(len4));
      ok = readAll(w.fd, reinterpret_cast<uint8_t*>(texts[1].data()), texts[1].size(), deadline);
    }
  }
  if (!ok) {
    // Over its CPU or wall time, or gone: start a fresh worker for the next request.
    reap(w);
    spawn(w);
    return failed("the re-simulation did not finish in time");
  }
  v.level = std::move(texts[0]);
  v.reason = std::move(texts[1]);
  return v;
}

LapVerdict VerifierPool::verify(const std::vector<uint8_t>& replayFile) {
  std::size_t idx = 0;
  {
    std::unique_lock lock(_m);
    if (!_cv.wait_for(lock, std::chrono::milliseconds(_o.queueWaitMs), [&] { return !_free.empty(); }))
      return failed("busy");
    // An index is either in _free or held by one verify call, which is why run may use the worker
    // without the lock.
    idx = _free.back();
    _free.pop_back();
  }
  LapVerdict v = run(_workers[idx], replayFile);
  {
    std::lock_guard lock(_m);
    _free.push_back(idx);
  }
  // One returned index can serve one waiter, so waking one is enough.
  _cv.notify_one();
  return v;
}

std::vector<pid_t> VerifierPool::workerPids() {
  std::lock_guard lock(_m);
  std::vector<pid_t> out;
  for (const Worker& w : _workers) out.push_back(w.pid);
  return out;
}

int runVerifyWorker(int cpuSeconds, const std::string& contentDir) {
  // A write to a closed socket then fails with an error, and the loop returns 1 instead of dying
  // from the signal.
  signal(SIGPIPE, SIG_IGN);
  VerifyOptions options;
  options.contentDir = contentDir;
  for (;;) {
    uint8_t len4[4];
    if (!readFd(0, len4, 4)) return 0;  // the server closed its end
    uint32_t n = getU32(len4);
    if (n > kMaxRequestBytes) return 1;
    std::vector<uint8_t> bytes(n);
    if (!readFd(0, bytes.data(), n)) return 1;
    // This run's CPU allowance: what the process has used so far plus cpuSeconds.
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    rlimit lim{};
    getrlimit(RLIMIT_CPU, &lim);
    // The limit counts CPU time over the process's whole life, so it must grow with each request:
    // after 3 s user and 1 s system time, an allowance of 5 sets 3 + 1 + 1 + 5 = 10.
    lim.rlim_cur = rlim_t(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + 1 + cpuSeconds);
    // A soft limit above the hard one would make setrlimit fail and leave the old limit in force.
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_cur > lim.rlim_max) lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_CPU, &lim);
    ReplayVerdict r = verifyReplay(std::span<const uint8_t>(bytes), options);
    uint32_t kind = 0;
    switch (r.kind) {
      case ReplayVerdict::Kind::Identical: kind = uint32_t(LapVerdict::Kind::Identical); break;
      case ReplayVerdict::Kind::Different: kind = uint32_t(LapVerdict::Kind::Different); break;
      case ReplayVerdict::Kind::Unreadable: kind = uint32_t(LapVerdict::Kind::Unreadable); break;
      case ReplayVerdict::Kind::OtherVersion: kind = uint32_t(LapVerdict::Kind::OtherVersion); break;
    }
    std::string level = r.level.substr(0, kMaxTextBytes), reason = r.reason.substr(0, kMaxTextBytes);
    std::vector<uint8_t> out;
    // The order must match what run reads. A level of 2 bytes and an empty reason make 16 + 2 + 4
    // = 22 bytes.
    putU32(out, kind);
    putU32(out, uint32_t(r.recordedLapMs));
    putU32(out, uint32_t(r.reproducedLapMs));
    putU32(out, uint32_t(level.size()));
    out.insert(out.end(), level.begin(), level.end());
    putU32(out, uint32_t(reason.size()));
    out.insert(out.end(), reason.begin(), reason.end());
    if (!writeFd(3, out.data(), out.size())) return 1;
  }
}

}  // namespace cr::server
