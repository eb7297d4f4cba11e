/*
 * Covers the small scene controls: the overlay switch, loading and restarting scenes, the frame
 * rate cap and the app reset. Components take effect at their start or in a later frame, so most
 * tests run one frame after creating them and two after asking for a scene. The fixture counts how
 * often each scene is built and gives the engine a settings store in memory, which lets tests see
 * restarts and cleared keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "guide/guide_manager.h"
#include "navigation/load_this_scene.h"
#include "navigation/reset_app_script.h"
#include "navigation/set_target_framerate.h"
#include "navigation/state_manager.h"
#include "platform/capture_log_sink.h"
#include "support/memory_settings_store.h"

namespace {

class SceneControlsTest : public ::testing::Test {
 protected:
  // The three scenes share one callback, which captures the name by value because the loop
  // variable changes. Each build raises that scene's counter, starting with "First" at 1.
  SceneControlsTest() {
    for (const char* name : {"First", "Second", "Loading Scene"})
      engine->scenes().Register(name, [this, name](engine::Engine& e, engine::Scene& scene) {
        ++builds[name];
        e.scenes().Create(std::string(name) + " root", &scene);
        return std::string();
      });
    EXPECT_EQ(engine->scenes().LoadSceneNow("First"), "");
  }

  engine::GameObject& Object(const std::string& name) { return engine->CreateGameObject(name); }
  std::string Active() const { return engine->scenes().GetActiveScene().name(); }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  // The engine is given a pointer to this store, so the store is declared before it and is
  // destroyed after it.
  platform::MemorySettingsStore store;
  std::unique_ptr<engine::Engine> engine =
      std::make_unique<engine::Engine>(platform::Services{.settings = &store});
  std::map<std::string, int> builds;
};

// ---- State overlays ---------------------------------------------------------------------------

class StateManagerTest : public SceneControlsTest {
 protected:
  // The canvases are assigned before any frame runs, so the first start already finds all three.
  StateManagerTest() {
    engine::GameObject& object = Object("States");
    idle = Object("Idle").AddComponent<engine::Canvas>();
    scanning = Object("Scanning").AddComponent<engine::Canvas>();
    tracking = Object("Tracking").AddComponent<engine::Canvas>();
    states = object.AddComponent<StateManager>();
    states->idleCanvas = idle;
    states->scanningCanvas = scanning;
    states->trackingCanvas = tracking;
  }
  // Each enabled canvas adds its name and a space, so two visible at once read as "idle scanning "
  // and cannot pass for a single one.
  std::string Shown() const {
    std::string shown;
    if (idle->enabled()) shown += "idle ";
    if (scanning->enabled()) shown += "scanning ";
    if (tracking->enabled()) shown += "tracking ";
    return shown;
  }

  engine::Canvas* idle = nullptr;
  engine::Canvas* scanning = nullptr;
  engine::Canvas* tracking = nullptr;
  StateManager* states = nullptr;
};

// No state is chosen before the first frame; scanning is the default. The steps fix the numbering:
// 0 is idle, 1 scanning and 2 tracking.
TEST_F(StateManagerTest, TheFirstFrameShowsScanningAndEachChangeShowsOneCanvas) {
  engine->RunFrames(1);
  EXPECT_EQ(Shown(), "scanning ");
  const std::pair<int, std::string> steps[] = {{2, "tracking "}, {0, "idle "}, {1, "scanning "}};
  for (const auto& [index, expected] : steps) {
    states->ChangeState(index);
    engine->RunFrames(1);
    EXPECT_EQ(Shown(), expected) << "state " << index;
  }
}

TEST_F(StateManagerTest, AnUnknownStateWarnsAndKeepsTheCanvas) {
  engine->RunFrames(1);
  states->ChangeState(2);
  engine->RunFrames(1);
  // These are the values just outside the valid range of 0 to 2, one on each side.
  for (int wrong : {3, -1}) {
    states->ChangeState(wrong);
    engine->RunFrames(1);
    EXPECT_EQ(Shown(), "tracking ") << wrong;
  }
  // Two wrong calls give exactly two warnings, so the warning comes once per call and is not
  // repeated in later frames.
  EXPECT_EQ(std::ranges::count(log->Messages(platform::LogLevel::Warning),
                               std::string("State doesn't exist or is null")),
            2);
}

// The start sets the scanning state itself and overwrites the earlier choice. A caller that wants
// another state has to choose it after the first frame.
TEST_F(StateManagerTest, AStateChosenBeforeStartGivesWayToScanning) {
  states->ChangeState(2);
  engine->RunFrames(1);
  EXPECT_EQ(Shown(), "scanning ");
}

TEST_F(StateManagerTest, CanvasesAreLeftAloneWhileTheStateStaysTheSame) {
  engine->RunFrames(1);
  // The canvases are written only when the state changes, so one enabled from outside stays
  // visible beside the current one until the next change.
  idle->SetEnabled(true);  // something else shows the idle canvas
  engine->RunFrames(3);
  EXPECT_EQ(Shown(), "idle scanning ");
}

// ---- Scene loads, frame rate, reset -------------------------------------------------------------

TEST_F(SceneControlsTest, LoadThisSceneLoadsByNameAndRestartsTheActiveScene) {
  auto* loader = Object("Loader").AddComponent<LoadThisScene>();
  loader->scene = "Second";
  loader->SceneLoad();
  // The load is carried out in the following frames, not inside the call.
  engine->RunFrames(2);
  EXPECT_EQ(Active(), "Second");

  auto* restarter = Object("Restarter").AddComponent<LoadThisScene>();
  restarter->RestartScene();
  engine->RunFrames(2);
  EXPECT_EQ(Active(), "Second");
  // The active scene has the same name before and after a restart, so only the second build proves
  // that it was loaded again.
  EXPECT_EQ(builds["Second"], 2);

  // This overload takes the scene from its argument, and the component's own scene field is left
  // unset.
  Object("Named").AddComponent<LoadThisScene>()->SceneLoad("First");
  engine->RunFrames(2);
  EXPECT_EQ(Active(), "First");
}

TEST_F(SceneControlsTest, TheFrameRateIsAppliedAtStartAndWhenThePropertyIsSet) {
  auto* cap = Object("Cap").AddComponent<SetTargetFramerate>();
  cap->m_TargetFrameRate = 30;
  // The value written to the field directly is picked up when the component starts, so a frame is
  // needed.
  engine->RunFrames(1);
  EXPECT_EQ(engine->time().targetFrameRate(), 30);
  cap->SetTargetFrameRateValue(24);
  // The setter passes the value on at once, so no frame runs before this check.
  EXPECT_EQ(engine->time().targetFrameRate(), 24);
  EXPECT_EQ(cap->targetFrameRate(), 24);
}

TEST_F(SceneControlsTest, ResetClearsTheFirstRunCountersAndLoadsTheLoadingScene) {
  // The key is stored before the guide manager exists, as if the tutorial had been shown in an
  // earlier run.
  store.SetString("MapTutorial_SplashPanel", "1");
  Object("Guide").AddComponent<GuideManager>();
  auto* reset = Object("Reset").AddComponent<ResetAppScript>();
  engine->RunFrames(1);
  // The test never assigns the guide manager. The reset component finds it by itself during the
  // first frame, so the manager must exist by then.
  ASSERT_TRUE(reset->guideManager);

  reset->ResetApp();
  engine->RunFrames(2);
  // The key is removed from the store altogether, not set to another value.
  EXPECT_FALSE(store.HasKey("MapTutorial_SplashPanel"));
  EXPECT_EQ(Active(), "Loading Scene");
}

// Without a guide manager there are no counters to clear, and the reset has to skip that step and
// still change the scene.
TEST_F(SceneControlsTest, ResetWithoutAGuideManagerStillLoadsTheLoadingScene) {
  auto* reset = Object("Reset").AddComponent<ResetAppScript>();
  engine->RunFrames(1);
  reset->ResetApp();
  engine->RunFrames(2);
  EXPECT_EQ(Active(), "Loading Scene");
}

}  // namespace
