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
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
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

  // A request to the worker now: `work` runs there as a job and returns the arguments of `done`
  // as a std::tuple; the poll() after it calls `done` with them (an empty std::function is not
  // called). From this call until then the request counts in pending().
  template <class Work, class Done>
  void request(Work work, Done done) {
    ++_pending;
    submit(answering(std::move(work), std::move(done)));
  }
  // The same, handed over like submitAtNextPoll(): `makeWork` runs at the next poll(), on the
  // polling thread, and returns the work.
  template <class MakeWork, class Done>
  void requestAtNextPoll(MakeWork makeWork, Done done) {
    ++_pending;
    submitAtNextPoll([this, makeWork = std::move(makeWork), done = std::move(done)]() mutable -> Job {
      return answering(makeWork(), std::move(done));
    });
  }
  // Requests made and not answered yet; polling thread only.
  std::size_t pending() const { return _pending; }

  // Stops once every job handed over is done (what was asked for is carried out), then joins.
  void finishQueued();
  // Stops without starting another job: the one under way gets `grace` to finish, then `cutOff`
  // is called (on this thread) to make it return soon; then joins.
  void dropQueued(std::chrono::milliseconds grace, const std::function<void()>& cutOff);

 private:
  void loop();

  template <class Work, class Done>
  Job answering(Work work, Done done) {
    return [this, work = std::move(work), done = std::move(done)]() mutable -> Answer {
      return [this, result = work(), done = std::move(done)]() mutable {
        --_pending;
        if constexpr (std::is_constructible_v<bool, Done&>) {
          if (!done) return;
        }
        std::apply(done, std::move(result));
      };
    };
  }

  // Polling thread only.
  std::vector<std::function<Job()>> _atNextPoll;
  std::size_t _pending = 0;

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
