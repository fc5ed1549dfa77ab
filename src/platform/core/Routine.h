#pragma once
// Timed routines as C++20 coroutines. A routine method returns Routine and co_awaits waits:
//
//   Routine RemoteAds::BannerRotation() {
//     while (true) { showNextBanner(); co_await WaitSeconds{refreshTime}; }
//   }
//
// Started with Component::startCoroutine, a routine runs to its first wait at once, then the
// engine resumes it on later steps, after updates. It ends when it returns, when stopped by
// name, when it throws (logged like any step), or when its component is destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace sw {

class Routine {
 public:
  struct promise_type {
    // What the routine waits for: game time, a condition, or just the next step.
    double resumeAt = 0;
    std::function<bool()> until;
    const double* clock = nullptr;  // the engine's game time, set before the first resume
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  /// True when the wait it is suspended on is over at game time `now`.
  bool ready(double now) const {
    const auto& p = h_.promise();
    return now + 1e-5 >= p.resumeAt && (!p.until || p.until());  // as Engine::kTimeTolerance
  }
  /// Runs it to its next wait; rethrows what the routine threw.
  void resume(const double* clock) {
    auto& p = h_.promise();
    p.clock = clock;
    p.resumeAt = 0;
    p.until = nullptr;
    h_.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// Waits `seconds` of game time (at least one step, as a wait of 0 still yields).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = (p.clock ? *p.clock : 0) + seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits until `condition` holds, checked once per step.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) { h.promise().until = condition; }
  void await_resume() const noexcept {}
};

/// Waits for the next step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle) const noexcept {}
  void await_resume() const noexcept {}
};

}  // namespace sw
