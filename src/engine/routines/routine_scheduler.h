/*
 * Keeps suspended routines in queues by kind of wait and resumes them from two frame-loop steps.
 * The waits register a routine, and RunFrameStep or RunEndOfFrameStep later resumes the entries
 * whose time has come. A routine waiting for another has no queue entry; it is woken through that
 * routine's waiters list.
 */
#pragma once

#include <memory>
#include <queue>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

class Time;

// Resumes suspended routines at their frame-loop steps. Routines waiting for seconds sit in timer
// queues ordered by due time, so a frame costs only the routines that are due.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Routine routine, RoutineOwner& owner);
  void Stop(const std::shared_ptr<RoutineState>& state);

  // Frame-loop steps: after the updates, and after rendering.
  void RunFrameStep();
  void RunEndOfFrameStep();

  // Registration, called by the waits.
  void WaitNextFrame(RoutineState& state);
  void WaitSeconds(RoutineState& state, double seconds, bool realtime);
  void WaitEndOfFrame(RoutineState& state);
  void WaitCondition(RoutineState& state, std::function<bool()> done);
  bool WaitRoutine(RoutineState& state, const std::shared_ptr<RoutineState>& other, bool owned);
  std::shared_ptr<RoutineState> StartChild(Routine routine, RoutineState& parent);

  std::size_t WaitingCount() const;

 private:
  struct Entry {
    std::shared_ptr<RoutineState> state;
    unsigned generation;
    long long frame;
    double due = 0.0;
    unsigned long long sequence = 0;
    // The first run raises the generation to 1 and its first wait to 2, so that entry holds 2; the
    // next resume raises it to 3 and the entry is stale from then on.
    bool Current() const {
      return !state->stopped && !state->finished && state->generation == generation;
    }
  };
  // priority_queue puts the greatest element on top, so the order is reversed: of due times 2.0
  // and 3.0, 2.0 comes out first. Equal due times come out in the order they were registered.
  struct LaterDue {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };
  using TimerQueue = std::priority_queue<Entry, std::vector<Entry>, LaterDue>;

  Entry MakeEntry(RoutineState& state, RoutineWait wait);
  std::shared_ptr<RoutineState> Adopt(Routine routine, RoutineOwner& owner);
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void Release(RoutineState& state);
  void WakeWaiters(RoutineState& state, bool inline_);
  void RunTimers(TimerQueue& queue, double now);
  static std::shared_ptr<RoutineState> Shared(RoutineState& state);

  const Time& time_;
  std::vector<Entry> nextFrame_;
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> conditions_;
  // Routines whose awaited routine was stopped; RunFrameStep resumes them before it looks at the
  // other waits.
  std::vector<std::shared_ptr<RoutineState>> ready_;
  TimerQueue timers_;
  TimerQueue realtimeTimers_;
  unsigned long long sequence_ = 0;
};

}  // namespace engine
