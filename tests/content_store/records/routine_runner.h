#pragma once

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_scheduler.h"

namespace records_test {

// Runs one routine in an engine, frame by frame, until it has ended. Declared after the engine
// it uses, so that its routines go before the engine does.
class RoutineRunner {
 public:
  explicit RoutineRunner(engine::Engine& engine) : engine_(engine) {}

  engine::RoutineHandle Start(engine::Routine routine) {
    return engine_.routines().Start(std::move(routine), owner_);
  }

  // Frames until the routine ends; false when it is still running after `maxFrames`.
  bool RunToEnd(engine::Routine routine, int maxFrames = 600) {
    const engine::RoutineHandle handle = Start(std::move(routine));
    for (int frame = 0; frame < maxFrames && handle.IsRunning(); ++frame) engine_.Tick(1.0 / 60);
    return !handle.IsRunning();
  }

  // The same against a real server, where transfers take wall time.
  bool RunToEndOverNetwork(engine::Routine routine,
                           std::chrono::seconds limit = std::chrono::seconds(20)) {
    const engine::RoutineHandle handle = Start(std::move(routine));
    const auto end = std::chrono::steady_clock::now() + limit;
    while (handle.IsRunning() && std::chrono::steady_clock::now() < end) {
      engine_.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !handle.IsRunning();
  }

 private:
  engine::Engine& engine_;
  engine::RoutineOwner owner_;
};

}  // namespace records_test
