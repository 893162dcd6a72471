#pragma once
// Timed routines as C++20 coroutines. A component starts one with startRoutine(); the body runs at
// once up to its first co_await and resumes when its wait is over:
//   co_await WaitSeconds{0.35f};         scaled game seconds (time scale 0 never ends it)
//   co_await WaitRealSeconds{1.f};       real seconds, whatever the time scale
//   co_await NextFrame{};                the next frame's update phase
//   co_await EndOfFrame{};               after this frame's late updates and rendering
//   co_await WaitUntil{[&]{ return done; }};  polled each frame after the updates
// A routine ends when its body returns, when its component stops it, or when the component's object
// is hidden or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace cr {

using RoutineId = uint64_t;

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, Frame, EndOfFrame, Until } kind = Kind::None;
  double amount = 0;  // seconds to wait (set when awaited)
  double due = 0;     // absolute time when the wait ends (set by the scheduler)
  int64_t frame = 0;  // frame in which it was requested
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return bool(_h); }
  bool done() const { return !_h || _h.done(); }
  Handle handle() const { return _h; }
  RoutineWait& wait() { return _h.promise().wait; }
  void resume() {
    if (_h && !_h.done()) _h.resume();
  }
  void reset() {
    if (_h) _h.destroy();
    _h = {};
  }

 private:
  Handle _h;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait w;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(w); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::Seconds, seconds, 0, 0, {}}}; }
};
struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, 0, 0, {}}};
  }
};
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::Frame, 0, 0, 0, {}}}; }
};
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0, 0, {}}}; }
};
struct WaitUntil {
  std::function<bool()> predicate;
  detail::WaitAwaiter operator co_await() const { return {RoutineWait{RoutineWait::Kind::Until, 0, 0, 0, predicate}}; }
};

}  // namespace cr
