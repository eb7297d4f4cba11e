/*
 * Connects C++20 coroutines to the scheduler. The await_suspend functions find the routine's
 * RoutineState through its promise and register the wait with that state's scheduler, so the
 * promise's state pointer must be set before the first resume. Where await_suspend returns a bool,
 * false lets the coroutine go on at once without suspending.
 */
#include "engine/routines/routine.h"

#include "engine/core/guarded_call.h"
#include "engine/routines/routine_scheduler.h"

namespace engine {

// Rethrows inside the guard; the coroutine then reaches its final suspend, so the scheduler
// finishes it like a normal end.
void Routine::promise_type::unhandled_exception() noexcept {
  GuardedCall("Routine", [] { throw; });
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::await_suspend(Routine::Handle awaiting) {
  RoutineState& self = *awaiting.promise().state;
  return self.scheduler->WaitRoutine(self, state_, false);
}

void RoutineOwner::StopAll() {
  // Stop erases from routines_, so the loop walks a copy.
  auto routines = routines_;
  for (auto& state : routines) state->scheduler->Stop(state);
  routines_.clear();
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const {
  auto& state = *h.promise().state;
  state.scheduler->WaitNextFrame(state);
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const {
  auto& state = *h.promise().state;
  state.scheduler->WaitSeconds(state, seconds, realtime);
}

void EndOfFrameAwaiter::await_suspend(Routine::Handle h) const {
  auto& state = *h.promise().state;
  state.scheduler->WaitEndOfFrame(state);
}

void ConditionAwaiter::await_suspend(Routine::Handle h) {
  auto& state = *h.promise().state;
  state.scheduler->WaitCondition(state, std::move(done));
}

bool RunAwaiter::await_suspend(Routine::Handle h) {
  auto& parent = *h.promise().state;
  auto child = parent.scheduler->StartChild(std::move(routine), parent);
  return parent.scheduler->WaitRoutine(parent, child, true);
}

}  // namespace engine
