#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace sp {

struct LoadOperation;

// What a waiting routine is waiting for.
struct WaitSeconds {
  double seconds;  // game time
};
struct WaitRealSeconds {
  double seconds;  // real time, unaffected by the time scale
};
struct NextFrame {};
struct WaitLoad {
  const LoadOperation* load;
};

// A waiting routine: a C++20 coroutine owned by a component. Write it as a member function
// returning Routine and start it with Component::startRoutine; it co_awaits WaitSeconds,
// WaitRealSeconds, NextFrame or WaitLoad.
class Routine {
 public:
  struct promise_type {
    enum class Kind { None, Game, Real, Frame, Load };
    Kind kind = Kind::None;
    double until = 0;
    std::int64_t frame = 0;
    const LoadOperation* load = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // The engine fills in the clock readings when it resumes; see Engine::resumeRoutines.
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitLoad w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace sp
