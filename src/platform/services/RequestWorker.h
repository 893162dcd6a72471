#pragma once
// The worker thread of a game-services provider (the local one on SQLite, the server's over HTTP).
// Jobs run on the worker one at a time, in the order they were handed over; what a job returns is
// its answer, a callback that poll() runs on the polling (main) thread, each exactly once and in
// order. Answers still waiting when the worker is destroyed are dropped, never called: whoever
// asked is going away too.
//
// Jobs capture their provider, so a provider keeps its RequestWorker as its last member: the
// thread is joined before anything a job touches goes.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cr {

class RequestWorker {
 public:
  using Answer = std::function<void()>;  // main thread; an empty one answers nothing
  using Job = std::function<Answer()>;   // worker thread

  RequestWorker();
  // finishQueued(), unless the worker was stopped already.
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  // To the worker now, after every job handed over before it.
  void submit(Job job);
  // Made into a job on the polling thread by the next poll(), after that poll's answers, in the
  // order of these calls: a request then reads the main thread's state of that moment.
  void submitAtNextPoll(std::function<Job()> makeJob);
  // Runs the answers ready now, then hands the jobs of submitAtNextPoll() to the worker. Answers
  // finished while these run, and the answers of requests they make, wait for a later poll().
  void poll();
  // Blocks until the worker has no job left (answers may then wait for poll()), at most `limit`;
  // true when idle. Jobs waiting for the next poll() do not count.
  bool waitUntilIdle(std::chrono::milliseconds limit);

  // Stops once every job handed over is done (what was asked for is carried out), then joins.
  void finishQueued();
  // Stops without starting another job: the one under way gets `grace` to finish, then `cutOff`
  // is called (on this thread) to make it return soon; then joins.
  void dropQueued(std::chrono::milliseconds grace, const std::function<void()>& cutOff);

 private:
  void loop();

  std::vector<std::function<Job()>> _atNextPoll;  // polling thread only

  std::mutex _mutex;
  std::condition_variable _wake;  // the worker: a job or the stop flag
  std::condition_variable _idle;  // the worker ran out of jobs
  std::deque<Job> _jobs;
  std::vector<Answer> _answers;
  bool _busy = false;  // the worker is running a job
  bool _stop = false;
  std::thread _thread;  // last: starts when everything above exists
};

}  // namespace cr
