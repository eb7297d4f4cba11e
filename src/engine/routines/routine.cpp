#include "engine/routines/routine.h"

#include <exception>
#include <string>

#include "engine/routines/routine_scheduler.h"
#include "platform/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    platform::Log::Error("Routine failed with an unknown exception");
  }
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
