#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;
struct RoutineState;

// A frame-stepped routine: a C++20 coroutine that the engine resumes from its frame loop.
// Written as `Routine Fade() { ...; co_await NextFrame(); ... }` and started with
// Component::StartCoroutine, which runs it at once up to its first wait.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Hands the coroutine frame to the caller (the scheduler), which then owns it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// What a routine is waiting for. Queue entries remember the generation they were made for, so a
// routine that moved on (or was stopped) leaves only stale entries that are skipped.
enum class RoutineWait {
  None,
  NextFrame,
  Seconds,
  RealtimeSeconds,
  EndOfFrame,
  Condition,
  Routine
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle handle;
  RoutineScheduler* scheduler = nullptr;
  class RoutineOwner* owner = nullptr;
  RoutineWait wait = RoutineWait::None;
  unsigned generation = 0;
  long long waitFrame = 0;
  std::function<bool()> condition;
  // A routine started with Run(): stopped together with this one.
  std::shared_ptr<RoutineState> child;
  // Routines waiting for this one to end.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

// A started routine, as StartCoroutine returns it. Empty when nothing was started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const { return state_ && !state_->finished && !state_->stopped; }
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

  // `co_await handle` waits until the routine has ended (finished or stopped).
  bool await_ready() const noexcept { return !IsRunning(); }
  bool await_suspend(Routine::Handle awaiting);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// The routines a component has started; stopped together when the component goes away.
class RoutineOwner {
 public:
  RoutineOwner() = default;
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;
  ~RoutineOwner() { StopAll(); }

  void StopAll();
  std::size_t RunningCount() const { return routines_.size(); }

 private:
  friend class RoutineScheduler;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

// ---- Waits -------------------------------------------------------------------------------------

// Base of the waits: each registers the suspended routine with its scheduler.
struct RoutineAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter : RoutineAwaiter {
  void await_suspend(Routine::Handle h) const;
};
struct SecondsAwaiter : RoutineAwaiter {
  double seconds;
  bool realtime;
  void await_suspend(Routine::Handle h) const;
};
struct EndOfFrameAwaiter : RoutineAwaiter {
  void await_suspend(Routine::Handle h) const;
};
struct ConditionAwaiter {
  std::function<bool()> done;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct RunAwaiter {
  Routine routine;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after every Update.
inline NextFrameAwaiter NextFrame() { return {}; }
// Resumes on the first frame at which `seconds` of scaled time have passed (at least one frame).
inline SecondsAwaiter WaitForSeconds(double seconds) { return {{}, seconds, false}; }
inline SecondsAwaiter WaitForSecondsRealtime(double seconds) { return {{}, seconds, true}; }
// Resumes after this frame's rendering.
inline EndOfFrameAwaiter EndOfFrame() { return {}; }
// Checked once a frame from the next frame on; resumes when the predicate holds.
inline ConditionAwaiter WaitUntil(std::function<bool()> predicate) {
  return {std::move(predicate)};
}
inline ConditionAwaiter WaitWhile(std::function<bool()> predicate) {
  return {[p = std::move(predicate)] { return !p(); }};
}
// Waits for an asynchronous operation (anything with `isDone()`): a web request, a scene load,
// a bundle load. The caller keeps the operation alive, which a shared pointer does by itself.
template <class Operation>
ConditionAwaiter WaitFor(std::shared_ptr<Operation> operation) {
  return {[operation = std::move(operation)] { return operation->isDone(); }};
}
template <class Operation>
ConditionAwaiter WaitFor(Operation& operation) {
  return {[&operation] { return operation.isDone(); }};
}
// Starts `routine` under the same owner and waits for it to end; stopping the caller stops it.
// A routine that ends within its first run lets the caller go on in the same step.
inline RunAwaiter Run(Routine routine) { return {std::move(routine)}; }

}  // namespace engine
