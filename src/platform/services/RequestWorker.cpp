/*
 * Runs jobs on one thread and returns their answers to the polling thread. A job goes from _jobs
 * through loop(), and its answer waits in _answers until poll() calls it. _mutex guards both
 * queues, _busy and _stop; _atNextPoll has no lock and belongs to the polling thread.
 */
#include "platform/services/RequestWorker.h"

namespace cr {

RequestWorker::RequestWorker() : _thread([this] { loop(); }) {}

RequestWorker::~RequestWorker() {
  if (_thread.joinable()) finishQueued();
}

void RequestWorker::submit(Job job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void RequestWorker::submitAtNextPoll(std::function<Job()> makeJob) { _atNextPoll.push_back(std::move(makeJob)); }

void RequestWorker::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stop || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping, and every job handed over is done or dropped
      job = std::move(_jobs.front());
      _jobs.pop_front();
      _busy = true;
    }
    Answer answer = job();
    job = nullptr;  // what it captured goes before the answer is visible to poll()
    std::lock_guard lock(_mutex);
    if (answer) _answers.push_back(std::move(answer));
    _busy = false;
    if (_jobs.empty()) _idle.notify_all();
  }
}

void RequestWorker::poll() {
  std::vector<Answer> now;
  {
    std::lock_guard lock(_mutex);
    now.swap(_answers);
  }
  // Called without the lock, so an answer may itself call submit(). What it passes to
  // submitAtNextPoll() is still picked up by the swap below.
  for (auto& answer : now) answer();
  std::vector<std::function<Job()>> later;
  later.swap(_atNextPoll);
  if (later.empty()) return;
  {
    std::lock_guard lock(_mutex);
    // make() runs with _mutex held, so it must not call submit() or waitUntilIdle().
    for (auto& make : later) _jobs.push_back(make());
  }
  _wake.notify_one();
}

bool RequestWorker::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(_mutex);
  return _idle.wait_for(lock, limit, [&] { return _jobs.empty() && !_busy; });
}

void RequestWorker::finishQueued() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void RequestWorker::dropQueued(std::chrono::milliseconds grace, const std::function<void()>& cutOff) {
  bool finished;
  {
    std::unique_lock lock(_mutex);
    _stop = true;
    // With the queue empty, loop() returns as soon as the current job ends.
    _jobs.clear();  // not started: never run
    _wake.notify_all();
    finished = _idle.wait_for(lock, grace, [&] { return !_busy; });
  }
  if (!finished && cutOff) cutOff();
  _thread.join();
}

}  // namespace cr
