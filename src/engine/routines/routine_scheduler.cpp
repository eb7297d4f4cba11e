/*
 * Drives routines from wait to wait. Start adopts the coroutine frame and Resume runs it; during
 * that run the next co_await calls a Wait method, which files an entry for a later frame step.
 * Filing a wait and resuming both raise the state's generation, so entries of an earlier wait stop
 * being current. The frame steps swap their vectors out before walking them, because resumed
 * routines may register new waits meanwhile.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>

#include "engine/core/guarded_call.h"
#include "engine/time/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  nextFrame_.clear();
  endOfFrame_.clear();
  conditions_.clear();
  ready_.clear();
  timers_ = {};
  realtimeTimers_ = {};
}

std::shared_ptr<RoutineState> RoutineScheduler::Shared(RoutineState& state) {
  return state.shared_from_this();
}

// An empty Routine gives null, which Start turns into an empty handle. The state is listed with
// its owner before the first run, so it can be stopped even during that run.
std::shared_ptr<RoutineState> RoutineScheduler::Adopt(Routine routine, RoutineOwner& owner) {
  auto handle = routine.Release();
  if (!handle) return nullptr;
  auto state = std::make_shared<RoutineState>();
  state->handle = handle;
  state->scheduler = this;
  state->owner = &owner;
  handle.promise().state = state.get();
  owner.routines_.push_back(state);
  return state;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner& owner) {
  auto state = Adopt(std::move(routine), owner);
  if (!state) return {};
  Resume(state);
  return RoutineHandle(state);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(Routine routine, RoutineState& parent) {
  auto child = Adopt(std::move(routine), *parent.owner);
  if (child) Resume(child);
  return child;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  // Resuming a coroutine that is already running is undefined, so a nested call for the same
  // routine does nothing.
  if (state->stopped || state->finished || state->running) return;
  state->wait = RoutineWait::None;
  ++state->generation;
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->stopped) {
    Release(*state);
  } else if (state->handle.done()) {
    Finish(state);
  }
}

// Waiters are resumed inside this call, so a parent waiting on Run goes on in the same step in
// which its child ends. The finished flag and the owner's list are settled first.
void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  state->finished = true;
  if (state->owner) {
    std::erase(state->owner->routines_, state);
    state->owner = nullptr;
  }
  Release(*state);
  WakeWaiters(*state, true);
}

void RoutineScheduler::Release(RoutineState& state) {
  state.child.reset();
  if (state.handle) {
    // Destroying the frame runs the destructors of its locals; the handle is emptied first so that
    // a nested Release finds nothing to destroy.
    auto handle = std::exchange(state.handle, {});
    handle.destroy();
  }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->stopped || state->finished) return;
  // Set before anything else, so a nested Stop returns at once and the child's WakeWaiters skips
  // this routine.
  state->stopped = true;
  if (auto child = std::exchange(state->child, nullptr)) Stop(child);
  if (state->owner) {
    std::erase(state->owner->routines_, state);
    state->owner = nullptr;
  }
  // Waiters are only queued here and go on in the next RunFrameStep.
  WakeWaiters(*state, false);
  // A routine that stops itself is released once it reaches its next wait.
  if (!state->running) Release(*state);
}

void RoutineScheduler::WakeWaiters(RoutineState& state, bool now) {
  auto waiters = std::exchange(state.waiters, {});
  for (auto& weak : waiters) {
    auto waiter = weak.lock();
    if (!waiter || waiter->stopped || waiter->finished || waiter->wait != RoutineWait::Routine)
      continue;
    if (waiter->child.get() == &state) waiter->child.reset();
    if (now) {
      Resume(waiter);
    } else {
      ready_.push_back(waiter);
    }
  }
}

RoutineScheduler::Entry RoutineScheduler::MakeEntry(RoutineState& state, RoutineWait wait) {
  state.wait = wait;
  ++state.generation;
  state.waitFrame = time_.frameCount();
  return Entry{Shared(state), state.generation, state.waitFrame};
}

void RoutineScheduler::WaitNextFrame(RoutineState& state) {
  nextFrame_.push_back(MakeEntry(state, RoutineWait::NextFrame));
}

void RoutineScheduler::WaitSeconds(RoutineState& state, double seconds, bool realtime) {
  Entry entry = MakeEntry(state, realtime ? RoutineWait::RealtimeSeconds : RoutineWait::Seconds);
  entry.due = (realtime ? time_.realtimeSinceStartup() : time_.time()) + seconds;
  entry.sequence = sequence_++;
  (realtime ? realtimeTimers_ : timers_).push(std::move(entry));
}

void RoutineScheduler::WaitEndOfFrame(RoutineState& state) {
  endOfFrame_.push_back(MakeEntry(state, RoutineWait::EndOfFrame));
}

void RoutineScheduler::WaitCondition(RoutineState& state, std::function<bool()> done) {
  state.condition = std::move(done);
  conditions_.push_back(MakeEntry(state, RoutineWait::Condition));
}

bool RoutineScheduler::WaitRoutine(RoutineState& state, const std::shared_ptr<RoutineState>& other,
                                   bool owned) {
  // Stopped while it started the awaited routine (which may have stopped it): suspend, so that
  // Resume releases it instead of letting it run on past the wait.
  if (state.stopped) return true;
  if (!other || other->finished || other->stopped) return false;
  // The returned entry is dropped: only the wait kind and the new generation matter, as the wake
  // comes through the other routine's waiters.
  MakeEntry(state, RoutineWait::Routine);
  if (owned) state.child = other;
  other->waiters.push_back(Shared(state));
  return true;
}

void RoutineScheduler::RunTimers(TimerQueue& queue, double now) {
  const long long frame = time_.frameCount();
  std::vector<Entry> thisFrame;
  while (!queue.empty() && queue.top().due <= now) {
    Entry entry = queue.top();
    queue.pop();
    if (!entry.Current()) continue;
    // A wait always lasts into a later frame, even for zero seconds.
    if (entry.frame >= frame) {
      // Pushed back only after the loop, or the entry would return to the top and be popped
      // forever. A zero wait made in frame 10 at time 5.0 is due at 5.0, so it is popped again in
      // frame 10, set aside, and resumed in frame 11.
      thisFrame.push_back(std::move(entry));
      continue;
    }
    Resume(entry.state);
  }
  for (auto& entry : thisFrame) queue.push(std::move(entry));
}

void RoutineScheduler::RunFrameStep() {
  const long long frame = time_.frameCount();

  for (auto& state : std::exchange(ready_, {})) {
    if (state->wait == RoutineWait::Routine) Resume(state);
  }

  std::vector<Entry> due;
  std::vector<Entry> later;
  for (auto& entry : std::exchange(nextFrame_, {})) {
    if (!entry.Current()) continue;
    (entry.frame < frame ? due : later).push_back(std::move(entry));
  }
  // Put back before anything is resumed, so new waits are appended behind these.
  nextFrame_ = std::move(later);
  // Checked again, since a routine resumed earlier in this loop may have stopped this one.
  for (auto& entry : due)
    if (entry.Current()) Resume(entry.state);

  RunTimers(timers_, time_.time());
  RunTimers(realtimeTimers_, time_.realtimeSinceStartup());

  std::vector<Entry> waiting;
  for (auto& entry : std::exchange(conditions_, {})) {
    if (!entry.Current()) continue;
    if (entry.frame >= frame) {
      waiting.push_back(std::move(entry));
      continue;
    }
    bool done = false;
    if (!GuardedCall("Routine wait condition", [&] { done = entry.state->condition(); })) {
      Stop(entry.state);
      continue;
    }
    if (done) {
      Resume(entry.state);
    } else {
      waiting.push_back(std::move(entry));
    }
  }
  // Waits registered while resuming were appended to the emptied list; keep both.
  waiting.insert(waiting.end(), std::make_move_iterator(conditions_.begin()),
                 std::make_move_iterator(conditions_.end()));
  conditions_ = std::move(waiting);
}

void RoutineScheduler::RunEndOfFrameStep() {
  // No frame check is needed: a routine that waits for the end of frame again lands in the emptied
  // list and goes on at the next such step.
  for (auto& entry : std::exchange(endOfFrame_, {}))
    if (entry.Current()) Resume(entry.state);
}

// Timer queues cannot be iterated, so they count with their full size, stale entries included.
// Routines waiting for another routine are in none of these lists.
std::size_t RoutineScheduler::WaitingCount() const {
  auto current = [](const Entry& e) { return e.Current(); };
  return std::count_if(nextFrame_.begin(), nextFrame_.end(), current) +
         std::count_if(endOfFrame_.begin(), endOfFrame_.end(), current) +
         std::count_if(conditions_.begin(), conditions_.end(), current) + timers_.size() +
         realtimeTimers_.size();
}

}  // namespace engine
