// The providers' worker: jobs in order off the main thread, answers only from poll() and once,
// requests that count as pending until their callback has run, and the two ways of stopping (carry
// out what was asked; drop what has not started).
#include "platform/services/RequestWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

namespace cr {
namespace {

using namespace std::chrono_literals;

TEST(RequestWorker, AnswersInOrderOnlyFromPollAndOnce) {
  const auto mainThread = std::this_thread::get_id();
  RequestWorker worker;
  std::string trail;
  std::atomic<int> offMain{0};
  for (char c : std::string("abc"))
    worker.submit([&, c]() -> RequestWorker::Answer {
      if (std::this_thread::get_id() != mainThread) ++offMain;
      return [&, c] { trail += c; };
    });
  worker.submit([] { return RequestWorker::Answer(); });  // no answer at all
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  EXPECT_EQ(trail, "");  // nothing before a poll
  worker.poll();
  worker.poll();
  EXPECT_EQ(trail, "abc");
  EXPECT_EQ(offMain, 3);
}

TEST(RequestWorker, JobsForTheNextPollAreMadeThenAfterItsAnswers) {
  RequestWorker worker;
  std::string trail;
  worker.submit([&]() -> RequestWorker::Answer {
    return [&] {
      trail += "answer ";
      // A request an answer makes is answered at a later poll.
      worker.submitAtNextPoll([&]() -> RequestWorker::Job {
        trail += "made ";
        return [&]() -> RequestWorker::Answer { return [&] { trail += "second"; }; };
      });
    };
  });
  worker.submitAtNextPoll([&]() -> RequestWorker::Job {
    trail += "first-made ";
    return [] { return RequestWorker::Answer(); };
  });
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  worker.poll();  // the answer, then both jobs made in their order
  EXPECT_EQ(trail, "answer first-made made ");
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  worker.poll();
  EXPECT_EQ(trail, "answer first-made made second");
}

TEST(RequestWorker, RequestsPassWhatTheirWorkFoundToTheirCallbackAndCountUntilThen) {
  const auto mainThread = std::this_thread::get_id();
  RequestWorker worker;
  std::string trail;
  std::atomic<int> offMain{0};
  worker.request(
      [&] {
        if (std::this_thread::get_id() != mainThread) ++offMain;
        return std::tuple(7, std::string("now"));
      },
      std::function<void(int, const std::string&)>(
          [&](int n, const std::string& s) { trail += std::to_string(n) + s + " "; }));
  worker.request([] { return std::tuple(1); }, std::function<void(int)>());  // nobody to tell: still answered
  std::thread::id madeOn;
  worker.requestAtNextPoll(
      [&] {
        madeOn = std::this_thread::get_id();
        trail += "made ";
        return [] { return std::tuple(); };
      },
      [&] { trail += "later"; });
  EXPECT_EQ(worker.pending(), 3u);
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  worker.poll();  // both answers, then the third request is made and handed over
  EXPECT_EQ(trail, "7now made ");
  EXPECT_EQ(worker.pending(), 1u);
  EXPECT_EQ(madeOn, mainThread);
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  worker.poll();
  EXPECT_EQ(trail, "7now made later");
  EXPECT_EQ(worker.pending(), 0u);
  EXPECT_EQ(offMain, 1);
}

TEST(RequestWorker, FinishingCarriesOutQueuedJobsAndDropsTheirAnswers) {
  std::atomic<int> done{0};
  bool answered = false;
  {
    RequestWorker worker;
    for (int i = 0; i < 20; ++i)
      worker.submit([&]() -> RequestWorker::Answer {
        ++done;
        return [&] { answered = true; };
      });
    worker.finishQueued();
  }
  EXPECT_EQ(done, 20);
  EXPECT_FALSE(answered);
}

TEST(RequestWorker, DroppingCutsOffTheJobUnderWayAndStartsNoOther) {
  std::atomic<bool> started{false}, cut{false};
  std::atomic<int> laterRan{0};
  RequestWorker worker;
  worker.submit([&]() -> RequestWorker::Answer {
    started = true;
    while (!cut) std::this_thread::yield();  // a request that only ends when cut off
    return nullptr;
  });
  worker.submit([&]() -> RequestWorker::Answer {
    ++laterRan;
    return nullptr;
  });
  while (!started) std::this_thread::yield();
  worker.dropQueued(0ms, [&] { cut = true; });
  EXPECT_TRUE(cut);
  EXPECT_EQ(laterRan, 0);
}

}  // namespace
}  // namespace cr
