/*
 * Drives routines owned by a component frame by frame and checks when they resume, how nested and
 * awaited routines hand control back, and what releases them. A routine runs inside StartCoroutine
 * up to its first wait, and engine ticks resume it from there. The routines report through the
 * fixture, as frame numbers or as log strings, and Counted locals show whether a suspended frame
 * was destroyed. Counted::alive is shared by the whole process, so a test that leaves it above
 * zero would upset later ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Engine;
using engine::Routine;
using engine::RoutineHandle;
using ::testing::ElementsAre;

// Adds nothing to Component; it serves as the owner that routines are started on and stopped with.
class Host : public engine::Component {};

// Counts live instances, so a test can tell that a stopped routine's frame (and its locals)
// were really released.
struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
};

struct Fixture : ::testing::Test {
  // Routines hold pointers to these vectors. Being declared before engine, they are destroyed
  // after it and so stay valid while the engine is torn down.
  std::vector<std::string> log;
  // Frame number at which each step ran.
  std::vector<long long> frames;
  Engine engine;
  // Needs engine to be constructed first. The pointer does not own the component and dangles once
  // a test destroys the host.
  Host* host = engine.CreateGameObject("host").AddComponent<Host>();

  void Mark() { frames.push_back(engine.time().frameCount()); }
};

// Marks the frame before and after one wait, chosen by kind: 0 for the next frame, 1 for a time, 2
// for the end of a frame. The argument seconds matters for kind 1 alone.
Routine Waits(Fixture* f, int kind, double seconds) {
  f->Mark();
  switch (kind) {
    case 0:
      co_await engine::NextFrame();
      break;
    case 1:
      co_await engine::WaitForSeconds(seconds);
      break;
    case 2:
      co_await engine::EndOfFrame();
      break;
  }
  f->Mark();
}

TEST_F(Fixture, StartRunsAtOnceToTheFirstWait) {
  auto handle = host->StartCoroutine(Waits(this, 0, 0));
  // No tick has run yet, so the first step is recorded in frame 0, from within StartCoroutine.
  EXPECT_EQ(frames, std::vector<long long>{0});
  EXPECT_TRUE(handle.IsRunning());
  engine.Tick(0.1);
  EXPECT_EQ(frames, (std::vector<long long>{0, 1}));
  EXPECT_FALSE(handle.IsRunning());
}

struct WaitCase {
  const char* name;
  int kind;
  double seconds;
  // Frame (starting from a routine begun in frame 1's Update-equivalent) at which it resumes.
  long long resumesAt;
};

class Waiting : public Fixture, public ::testing::WithParamInterface<WaitCase> {};

// Frames are 0.1 s long; the routine starts after frame 1 has run, at time 0.1.
TEST_P(Waiting, ResumesAtTheExpectedFrame) {
  // Starting after one tick keeps the start time away from zero, so a wait measured from the
  // engine's start instead of the routine's would resume too early.
  engine.Tick(0.1);
  host->StartCoroutine(Waits(this, GetParam().kind, GetParam().seconds));
  engine.RunFrames(10, 0.1);
  // One mark from the start and one from the resume; fewer would make the index below invalid.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], GetParam().resumesAt);
}

// With the start at 0.1, half a second is due at 0.6, which is frame 6. A wait of 0.11 is due at
// 0.21 and so has to last until frame 3 at 0.3. Frame 1 has already ended, so the end-of-frame
// wait resumes in frame 2.
INSTANTIATE_TEST_SUITE_P(Routines, Waiting,
                         ::testing::Values(WaitCase{"next_frame", 0, 0, 2},
                                           WaitCase{"zero_seconds_still_waits_a_frame", 1, 0, 2},
                                           WaitCase{"half_a_second", 1, 0.5, 6},
                                           WaitCase{"just_over_a_frame", 1, 0.11, 3},
                                           WaitCase{"end_of_the_next_frame", 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The conditions capture the pointer, not the value, so a change made by the test between ticks is
// seen at the next check. The flag must outlive the wait.
Routine Conditional(Fixture* f, bool* flag, bool until) {
  if (until) {
    co_await engine::WaitUntil([flag] { return *flag; });
  } else {
    co_await engine::WaitWhile([flag] { return *flag; });
  }
  f->Mark();
}

TEST_F(Fixture, ConditionsAreCheckedEachFrameFromTheNextOne) {
  bool ready = true;
  bool busy = true;
  host->StartCoroutine(Conditional(this, &ready, true));  // already true: still waits a frame
  host->StartCoroutine(Conditional(this, &busy, false));
  EXPECT_TRUE(frames.empty());
  engine.Tick(0.1);
  EXPECT_EQ(frames, std::vector<long long>{1});
  // Frames 2 to 4 pass with busy still true and add no mark; clearing it afterwards lets the
  // routine resume in frame 5.
  engine.RunFrames(3);
  busy = false;
  engine.Tick(0.1);
  EXPECT_EQ(frames, (std::vector<long long>{1, 5}));
}

// Stands in for asynchronous work: the wait goes by isDone(), and the test decides when that turns
// true.
struct Operation {
  bool done = false;
  bool isDone() const { return done; }
};

// The pointer is taken by value, so the suspended routine shares ownership of the operation.
Routine AwaitOperation(Fixture* f, std::shared_ptr<Operation> op) {
  co_await engine::WaitFor(op);
  f->Mark();
}

TEST_F(Fixture, WaitsForAnOperationToReportDone) {
  auto op = std::make_shared<Operation>();
  host->StartCoroutine(AwaitOperation(this, op));
  engine.RunFrames(3);
  EXPECT_TRUE(frames.empty());
  op->done = true;
  engine.Tick(0.1);
  EXPECT_EQ(frames, std::vector<long long>{4});
}

// With waits at 0 it runs to its end without suspending, which is the case where the caller must
// go on at once.
Routine Child(std::vector<std::string>* log, int waits) {
  log->push_back("child begins");
  for (int i = 0; i < waits; ++i) co_await engine::NextFrame();
  log->push_back("child ends");
}

Routine Parent(std::vector<std::string>* log, int childWaits) {
  log->push_back("parent begins");
  co_await engine::Run(Child(log, childWaits));
  log->push_back("parent goes on");
}

TEST_F(Fixture, RunWaitsForTheNestedRoutine) {
  host->StartCoroutine(Parent(&log, 2));
  EXPECT_THAT(log, ElementsAre("parent begins", "child begins"));
  // The first tick uses up one of the child's two waits and logs nothing. The second ends the
  // child, and the parent resumes within that same tick.
  engine.Tick(0.1);
  EXPECT_EQ(log.size(), 2u);
  engine.Tick(0.1);
  EXPECT_THAT(log, ElementsAre("parent begins", "child begins", "child ends", "parent goes on"));
}

TEST_F(Fixture, ANestedRoutineThatNeverWaitsLetsTheCallerGoOnAtOnce) {
  host->StartCoroutine(Parent(&log, 0));
  EXPECT_THAT(log, ElementsAre("parent begins", "child begins", "child ends", "parent goes on"));
}

// The line after the wait exists to give away a routine that is resumed although it was stopped.
Routine HoldsCounted(std::vector<std::string>* log) {
  Counted local;
  co_await engine::WaitForSeconds(100);
  log->push_back("never");
}

Routine ParentOfCounted(std::vector<std::string>* log) {
  Counted local;
  co_await engine::Run(HoldsCounted(log));
  log->push_back("never either");
}

TEST_F(Fixture, StoppingReleasesTheRoutineAndItsNestedRun) {
  auto handle = host->StartCoroutine(ParentOfCounted(&log));
  // One local in the suspended parent and one in the routine it runs.
  EXPECT_EQ(Counted::alive, 2);
  host->StopCoroutine(handle);
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_FALSE(handle.IsRunning());
  // Goes well past the 100 second wait, so a timer left behind by the stopped routine would have
  // come due.
  engine.RunFor(200, 1.0);
  EXPECT_TRUE(log.empty());
}

// Awaits a routine that was started on its own. Unlike one passed to Run, it is not stopped along
// with its awaiter.
Routine AwaitsHandle(std::vector<std::string>* log, RoutineHandle other) {
  co_await other;
  log->push_back("other ended");
}

TEST_F(Fixture, StoppingAWaiterLeavesARoutineItOnlyAwaited) {
  auto worker = host->StartCoroutine(Child(&log, 3));
  auto waiter = host->StartCoroutine(AwaitsHandle(&log, worker));
  host->StopCoroutine(waiter);
  // Three frames are enough for the worker's three waits. The waiter's line is missing because it
  // was stopped, while the worker still reaches its end.
  engine.RunFrames(3);
  EXPECT_THAT(log, ElementsAre("child begins", "child ends"));
}

TEST_F(Fixture, AWaiterGoesOnWhenTheAwaitedRoutineIsStopped) {
  auto worker = host->StartCoroutine(Child(&log, 3));
  host->StartCoroutine(AwaitsHandle(&log, worker));
  host->StopCoroutine(worker);
  // Being stopped counts as an end for the awaiter, though the worker has not logged "child ends".
  engine.Tick(0.1);
  EXPECT_THAT(log, ElementsAre("child begins", "other ended"));
}

struct OwnerCase {
  const char* name;
  std::function<void(Engine&, Host&)> act;
  bool keepsRunning;
};

class RoutineOwnership : public Fixture, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(RoutineOwnership, RoutinesFollowTheirOwner) {
  // The raw host pointer may dangle after the action, whereas the Ref turns empty when its
  // component is destroyed, which the check further down relies on.
  engine::Ref<Host> ref(host);
  host->StartCoroutine(HoldsCounted(&log));
  GetParam().act(engine, *host);
  engine.Tick(0.1);
  EXPECT_EQ(Counted::alive, GetParam().keepsRunning ? 1 : 0);
  // Stops the routine that survived in the disabled case, so the shared counter is back at zero
  // for the next test.
  if (ref) ref->StopAllCoroutines();
  EXPECT_EQ(Counted::alive, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineOwnership,
    ::testing::Values(
        OwnerCase{"component_disabled", [](Engine&, Host& h) { h.SetEnabled(false); }, true},
        OwnerCase{"object_deactivated", [](Engine&, Host& h) { h.gameObject().SetActive(false); },
                  false},
        OwnerCase{"parent_deactivated",
                  [](Engine& e, Host& h) {
                    // Only the parent is switched off; the host's routines must stop because its
                    // object is no longer active in the hierarchy.
                    auto& parent = e.CreateGameObject("parent");
                    h.transform().SetParent(&parent.transform());
                    parent.SetActive(false);
                  },
                  false},
        OwnerCase{"component_destroyed", [](Engine& e, Host& h) { e.Destroy(&h); }, false},
        OwnerCase{"object_destroyed", [](Engine& e, Host& h) { e.Destroy(&h.gameObject()); },
                  false},
        OwnerCase{"stop_all", [](Engine&, Host& h) { h.StopAllCoroutines(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A running body cannot be torn down under itself, so the stop takes effect at the next co_await,
// where the frame and its local are released.
Routine StopsItself(Host* host, std::vector<std::string>* log) {
  Counted local;
  host->StopAllCoroutines();
  log->push_back("goes on to its next wait");
  co_await engine::NextFrame();
  log->push_back("never");
}

TEST_F(Fixture, ARoutineThatStopsItselfEndsAtItsNextWait) {
  host->StartCoroutine(StopsItself(host, &log));
  // The routine stops itself before its first wait, so all of this has happened by the time
  // StartCoroutine returns.
  EXPECT_EQ(Counted::alive, 0);
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("goes on to its next wait"));
}

// Throws after a wait, so the exception arises during a tick and not inside StartCoroutine. It
// must not escape from Tick.
Routine Throws() {
  co_await engine::NextFrame();
  throw std::runtime_error("broken step");
}

TEST_F(Fixture, FailuresAreLoggedAndEndTheRoutine) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  auto handle = host->StartCoroutine(Throws());
  engine.Tick(0.1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Error, "broken step"));

  // A wait condition that throws, whatever it throws, ends its routine too.
  auto waiting = host->StartCoroutine(
      []() -> Routine { co_await engine::WaitUntil([]() -> bool { throw 7; }); }());
  // An int carries no message text, so the log is checked for a general description of the
  // failure.
  engine.Tick(0.1);
  EXPECT_FALSE(waiting.IsRunning());
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Error, "Routine wait condition failed"));

  host->gameObject().SetActive(false);
  // The handle converts to false and the body is not entered, otherwise "child begins" would be in
  // the log.
  EXPECT_FALSE(host->StartCoroutine(Child(&log, 1)));
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Error, "inactive"));
  EXPECT_TRUE(log.empty());
}

Routine LongWait(double seconds) { co_await engine::WaitForSeconds(seconds); }

TEST_F(Fixture, TimersWakeInDueOrderOnly) {
  std::vector<RoutineHandle> handles;
  // Routine i is due at 1 + i seconds. By 10.5 seconds those due at 1 to 10 have ended, which
  // leaves 990 of 1000. Steps of 0.5 are exact in binary, so rounding cannot shift a due time.
  for (int i = 0; i < 1000; ++i) handles.push_back(host->StartCoroutine(LongWait(1.0 + i)));
  engine.RunFor(10.5, 0.5);
  int running = 0;
  for (auto& h : handles) running += h.IsRunning();
  EXPECT_EQ(running, 990);
}

}  // namespace
