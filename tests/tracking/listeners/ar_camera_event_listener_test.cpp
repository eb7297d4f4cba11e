/*
 * Tests the listener that turns camera-wide finds and losses into scene events and pauses tracking
 * after ten idle seconds. Build sets up tracker, manager, listener and one target, with a counter
 * that journals each event the listener raises. The tests then move the engine's clock and compare
 * the journal, the idle flag and the tracker's state. By default tracking starts paused with one
 * "lost" already raised, so most journals begin with it.
 */
#include "tracking/listeners/ar_camera_event_listener.h"

#include <gtest/gtest.h>

#include "engine/reflection/type_registry.h"
#include "tracking/listeners/screen_recording_state.h"
#include "tracking/listeners/tracking_manager.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

// Sits on the same object as the listener and plays the screen recorder; tests switch `recording`
// by hand.
class FakeRecorder : public engine::Component, public ScreenRecordingState {
 public:
  FakeRecorder() : Component(false) {}
  bool IsRecordingScreen() const override { return recording; }
  bool recording = false;
};

// Counts the scene-composed calls of the listener's events (CountFound, CountLost, CountIdle).
class EventCounter : public engine::Component {
 public:
  EventCounter() : Component(false) {}
  void CountFound() { journal.push_back("found"); }
  void CountLost() { journal.push_back("lost"); }
  void CountIdle() { journal.push_back("idle"); }
  std::vector<std::string> journal;
};

// The AR scene's camera side: tracker, tracking manager, listener and one target "cover" that
// the timeline shows and hides. The listener's events are composed as a scene composes them.
class ARCameraEventListenerTest : public TrackingWorld {
 protected:
  void Build(const std::string& timeline,
             const std::function<void(ARCameraEventListener&)>& configure = {}) {
    MakeEngine(timeline);
    cover = &Controller("cover");
    engine::GameObject& ar = engine->CreateGameObject("AR");
    // The object stays inactive while it is put together, so the events are composed and
    // `configure` has changed the settings before the listener starts.
    ar.SetActive(false);
    manager = ar.AddComponent<TrackingManager>();
    recorder = ar.AddComponent<FakeRecorder>();
    counter = ar.AddComponent<EventCounter>();
    listener = ar.AddComponent<ARCameraEventListener>();
    Compose(listener->ImageFound, "CountFound");
    Compose(listener->ImageLost, "CountLost");
    Compose(listener->OnIdle, "CountIdle");
    if (configure) configure(*listener);
    ar.SetActive(true);
    ASSERT_TRUE(
        engine->RunUntil([&] { return Tracker().LoadedControllers().size() == 1; }, 30, kFrame));
  }
  // The call is bound by operation name through the type registry, as in a scene, so
  // RegisterCounter must have run before Build.
  void Compose(engine::SceneEvent& event, const char* operation) {
    event.AddPersistentCall(engine::TypeRegistry::Instance(),
                            {engine::Ref<engine::Object>(counter), operation, {}});
  }
  double Now() const { return engine->time().time(); }
  void RunSeconds(double seconds) { engine->RunFor(seconds, kFrame); }

  ImageTargetController* cover = nullptr;
  TrackingManager* manager = nullptr;
  FakeRecorder* recorder = nullptr;
  EventCounter* counter = nullptr;
  ARCameraEventListener* listener = nullptr;
};

// The registry is shared by the whole process while SetUp runs for each test, so the flag limits
// the registration to once.
void RegisterCounter() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::Instance()
      .Register<EventCounter>("EventCounter")
      .Operation("CountFound", &EventCounter::CountFound)
      .Operation("CountLost", &EventCounter::CountLost)
      .Operation("CountIdle", &EventCounter::CountIdle);
}

class ARCameraEventListenerFlow : public ARCameraEventListenerTest {
 protected:
  void SetUp() override { RegisterCounter(); }
};

// "lost" is raised at start although nothing was tracked yet. The target is in view from frame 0,
// so only the pause keeps it from being found during the first second; resuming finds it within
// two frames.
TEST_F(ARCameraEventListenerFlow, StartsPausedAfterRaisingImageLostAndTheScreenMaySleep) {
  Build(R"({"targets": {"cover": [{"frame": 0}]}})");
  EXPECT_EQ(counter->journal, std::vector<std::string>{"lost"});
  EXPECT_TRUE(listener->isIdle);
  EXPECT_FALSE(Tracker().IsRunning());
  EXPECT_EQ(engine->screen().sleepTimeout(), engine::Screen::kSystemSetting);
  RunSeconds(1);
  EXPECT_FALSE(cover->Tracked) << "nothing is found while paused";

  listener->ResumeTracking();
  EXPECT_EQ(engine->screen().sleepTimeout(), engine::Screen::kNeverSleep);
  engine->RunFrames(2, kFrame);
  EXPECT_TRUE(cover->Tracked);
  EXPECT_EQ(counter->journal, (std::vector<std::string>{"lost", "found"}));
}

// No target exists, so the count started by resuming runs undisturbed: 9.9 seconds is too early,
// 10.1 is past the limit. Running out also stops the tracker.
TEST_F(ARCameraEventListenerFlow, TheIdleTimerRunsOutTenSecondsAfterResumingWithoutAFind) {
  Build(R"({"targets": {}})");
  listener->ResumeTracking();
  RunSeconds(9.9);
  EXPECT_FALSE(listener->isIdle);
  RunSeconds(0.2);
  EXPECT_EQ(counter->journal.back(), "idle");
  EXPECT_TRUE(listener->isIdle);
  EXPECT_FALSE(Tracker().IsRunning());
}

TEST_F(ARCameraEventListenerFlow, AFindStopsTheCountAndEachLossStartsItAgain) {
  // Keyed by time: frames stop counting while paused, the clock does not.
  Build(R"({"targets": {"cover": [{"time": 2}, {"time": 5, "lost": true}]}})");
  listener->ResumeTracking();
  // Twelve seconds is more than ten after resuming, so a count that the find had not stopped would
  // have run out by now.
  RunSeconds(12);
  EXPECT_FALSE(listener->isIdle) << "found at 2 s: no count until the loss at 5 s";
  EXPECT_EQ(counter->journal, (std::vector<std::string>{"lost", "found", "lost"}));
  // The loss at 5 s starts a new count that ends at 15 s; 12 + 3.2 = 15.2 is just past it.
  RunSeconds(3.2);  // past 15 s: ten seconds after the loss
  EXPECT_EQ(counter->journal.back(), "idle");
  EXPECT_TRUE(listener->isIdle);
}

// Tracking for 15 seconds does not lead to idle. The pause then makes the target lost within the
// call, and that loss starts the ten seconds: still "lost" after 9.8, "idle" after 10.3.
TEST_F(ARCameraEventListenerFlow, APauseWhileTrackingIsSeenAsALossThatRestartsTheCount) {
  Build(R"({"targets": {"cover": [{"time": 0}]}})");
  listener->ResumeTracking();
  engine->RunFrames(2, kFrame);
  ASSERT_TRUE(cover->Tracked);
  RunSeconds(15);
  EXPECT_FALSE(listener->isIdle) << "tracked all along";

  const double paused = Now();
  listener->PauseTracking();
  EXPECT_FALSE(cover->Tracked);
  EXPECT_EQ(counter->journal.back(), "lost");
  RunSeconds(9.8);
  EXPECT_EQ(counter->journal.back(), "lost");
  RunSeconds(0.5);
  EXPECT_EQ(counter->journal.back(), "idle")
      << "the count the loss started ends " << Now() - paused << " s later";
}

TEST_F(ARCameraEventListenerFlow, WithTheIdleTimerDisabledLossesStartNoCount) {
  Build(R"({"targets": {"cover": [{"time": 0}, {"time": 1, "lost": true}]}})",
        [](ARCameraEventListener& l) { l.idleTimerEnabled = false; });
  listener->ResumeTracking();
  // Long enough for both possible counts, the one from resuming and the one from the loss at 1 s,
  // which would end at about 11 s.
  RunSeconds(20);
  EXPECT_EQ(counter->journal, (std::vector<std::string>{"lost", "found", "lost"}));
  EXPECT_FALSE(listener->isIdle);
  listener->StopIdleTimer();  // does nothing, and does not fail
}

// The find at 1 s and the loss at 2 s both fall into the three recorded seconds, so neither is
// raised then. Afterwards only the loss follows: the second "lost" is the held one, the first came
// from the start.
TEST_F(ARCameraEventListenerFlow, DuringARecordingOnlyTheLatestChangeIsRaisedWhenItEnds) {
  Build(R"({"targets": {"cover": [{"time": 1}, {"time": 2, "lost": true}]}})");
  listener->ResumeTracking();
  recorder->recording = true;
  RunSeconds(3);
  EXPECT_EQ(counter->journal, std::vector<std::string>{"lost"}) << "only the one at start";
  recorder->recording = false;
  engine->RunFrames(2, kFrame);
  EXPECT_EQ(counter->journal, (std::vector<std::string>{"lost", "lost"}));
}

// The found event is raised only when it has persistent calls, so a listener added at run time
// hears nothing if it is alone, even though the target is tracked.
TEST_F(ARCameraEventListenerFlow, RunTimeListenersAloneNeverHearTheCameraWideFound) {
  Build(R"({"targets": {"cover": [{"time": 0}]}})", [](ARCameraEventListener& l) {
    // `configure` runs after Build has composed the events, so this removes the CountFound call
    // again. Without the loss at start and the initial pause, the tracker runs at once and the
    // journal has to stay empty.
    l.ImageFound.SetPersistentCalls(engine::TypeRegistry::Instance(), {});
    l.invokeImageLostAtStart = false;
    l.startPaused = false;
  });
  int heard = 0;
  listener->ImageFound.AddListener([&] { ++heard; });
  engine->RunFrames(3, kFrame);
  EXPECT_TRUE(cover->Tracked);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(counter->journal.empty());
}

}  // namespace
}  // namespace tracking_test
