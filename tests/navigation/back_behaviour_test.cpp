/*
 * Tests the handler of the back key, a single object that outlives scene changes and keeps a stack
 * of button events to run. Pressing back invokes the top entry; with an empty stack it quits in
 * the start scene and only logs elsewhere. The handler's state is static, so the fixture clears it
 * before and after each test. Scenes are built by callbacks that read fixture members at load
 * time, which lets a test change what the next load creates.
 */
#include "navigation/back_behaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "navigation/back_button_registration.h"
#include "platform/capture_log_sink.h"

namespace {

// Two scenes: "Start" holds the back handler, "Screen" a button that another test may push.
class BackBehaviourTest : public ::testing::Test {
 protected:
  // Static values may remain from an earlier test in the same process, and an old instance would
  // make the new handler take itself for a second one.
  BackBehaviourTest() {
    BackBehaviour::ResetForTests();
    engine->scenes().Register("Start", [this](engine::Engine& e, engine::Scene& scene) {
      e.scenes().Create("Back", &scene).AddComponent<BackBehaviour>();
      if (secondHandlerInStart)
        e.scenes().Create("Back again", &scene).AddComponent<BackBehaviour>();
      return std::string();
    });
    // The callback looks at buildScreen on each load, so setting it to null makes the next load of
    // this scene an empty one.
    engine->scenes().Register("Screen", [this](engine::Engine& e, engine::Scene& scene) {
      if (buildScreen) buildScreen(e, scene);
      return std::string();
    });
  }
  ~BackBehaviourTest() override {
    // The engine goes first, while the members its scene callbacks and listeners refer to still
    // exist. They are declared after it and would otherwise be destroyed before it. The static
    // state is cleared once no handler is left.
    engine.reset();
    BackBehaviour::ResetForTests();
  }

  // The key tap is only queued as input. The frames let the handler see it and let a requested
  // quit or click take place.
  void PressBack() {
    engine->input().TapKey(engine::KeyCode::Escape);
    engine->RunFrames(2);
  }
  void Start() { ASSERT_EQ(engine->scenes().LoadSceneNow("Start"), ""); }
  // LoadScene only requests the change, and the frames carry it out. Start uses the immediate form
  // because the tests need the handler at once.
  void Load(const std::string& scene) {
    engine->scenes().LoadScene(scene);
    engine->RunFrames(2);
  }

  // A button whose click counts into `clicks` under `label` (a screen's close action).
  engine::Button& CountingButton(engine::Engine& e, engine::Scene* scene,
                                 const std::string& label) {
    auto* button = e.scenes().Create(label, scene).AddComponent<engine::Button>();
    // The label is captured by value, since the listener outlives this call.
    button->onClick.AddListener([this, label] { clicks.push_back(label); });
    return *button;
  }

  // Members are destroyed in reverse order, so the log guard has to come after the sink it refers
  // to and before the engine, whose messages are captured from its construction on.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::function<void(engine::Engine&, engine::Scene&)> buildScreen;
  bool secondHandlerInStart = false;
  std::vector<std::string> clicks;
};

TEST_F(BackBehaviourTest, TheFirstHandlerMarksTheStartSceneAndSurvivesSceneChanges) {
  Start();
  ASSERT_NE(BackBehaviour::instance, nullptr);
  EXPECT_EQ(BackBehaviour::startSceneName, "Start");
  EXPECT_EQ(BackBehaviour::sceneCount, 1);
  EXPECT_TRUE(log->Contains("Starting scene marked by name: Start"));

  Load("Screen");
  ASSERT_NE(BackBehaviour::instance, nullptr);
  // The handler was created in "Start" but now belongs to the persistent scene, which is why
  // unloading "Start" does not destroy it.
  EXPECT_EQ(BackBehaviour::instance->gameObject().scene()->name(),
            engine::SceneManager::kPersistentSceneName);
}

TEST_F(BackBehaviourTest, ASecondHandlerDestroysItselfAndLeavesTheStackAlone) {
  Start();
  BackBehaviour* first = BackBehaviour::instance;
  engine::Button& button = CountingButton(*engine, nullptr, "Close");
  first->RegisterBackBehaviour(&button);

  // The flag is set only after the first load, so the handler under test is already the instance
  // when the second load builds its objects.
  secondHandlerInStart = true;
  Load("Start");
  EXPECT_EQ(BackBehaviour::instance, first);
  // The count is still 1: a handler that gives way does not count the scene again before it is
  // destroyed.
  EXPECT_EQ(BackBehaviour::sceneCount, 1);
  EXPECT_EQ(engine->Find("Back again"), nullptr);
  EXPECT_EQ(first->backStack.size(), 1u);
}

TEST_F(BackBehaviourTest, WithAnEmptyStackTheBackKeyQuitsOnlyFromTheStartScene) {
  Start();
  PressBack();
  // The quit is only a request recorded by the application object, so the test can go on and read
  // it.
  EXPECT_TRUE(engine->application().quitRequested());
  EXPECT_TRUE(log->Contains("Quitting App.\nBye Bye!"));
}

TEST_F(BackBehaviourTest, WithAnEmptyStackElsewhereTheBackKeyOnlyLogs) {
  Start();
  Load("Screen");
  PressBack();
  EXPECT_FALSE(engine->application().quitRequested());
  EXPECT_TRUE(log->Contains(
      "Reahed the end of the back stack. And we are not in the starting scene: Start"));
  // An empty stack does not lead back to the previous scene; the active one stays.
  EXPECT_EQ(engine->scenes().GetActiveScene().name(), "Screen");
}

TEST_F(BackBehaviourTest, GoingBackRunsTheTopWithoutRemovingIt) {
  Start();
  BackBehaviour& back = *BackBehaviour::instance;
  back.RegisterBackBehaviour(&CountingButton(*engine, nullptr, "Lower"));
  back.RegisterBackBehaviour(&CountingButton(*engine, nullptr, "Upper"));
  PressBack();
  PressBack();
  // Both presses reach "Upper", because running an entry does not pop it. A screen has to remove
  // its own entry when it closes, as the next test does.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Upper", "Upper"}));
  EXPECT_EQ(back.backStack.size(), 2u);
}

TEST_F(BackBehaviourTest, AScreenThatRemovesItsCloseActionLetsTheNextPressReachTheEntryBelow) {
  Start();
  BackBehaviour& back = *BackBehaviour::instance;
  back.RegisterBackBehaviour(&CountingButton(*engine, nullptr, "Menu"));
  engine::Button& close = CountingButton(*engine, nullptr, "Panel");
  // Listeners run in the order they were added, so the click is recorded first and the entry is
  // removed after it. The second press then finds "Menu" on top.
  close.onClick.AddListener([&back] { back.RemoveLastFromBackStack(); });
  back.RegisterBackBehaviour(&close);

  PressBack();
  PressBack();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Panel", "Menu"}));
}

TEST_F(BackBehaviourTest, RemovingTakesTheFirstOccurrenceOfTheTopEvent) {
  Start();
  BackBehaviour& back = *BackBehaviour::instance;
  engine::Button& a = CountingButton(*engine, nullptr, "A");
  engine::Button& b = CountingButton(*engine, nullptr, "B");
  back.RegisterBackBehaviour(&a);
  back.RegisterBackBehaviour(&b);
  back.RegisterBackBehaviour(&a);

  // The stack is A, B, A. The top is A, and the search for it runs from the bottom, so index 0 is
  // removed and B, A remains. The top is therefore still A after the call.
  back.RemoveLastFromBackStack();
  ASSERT_EQ(back.backStack.size(), 2u);
  // Entries are compared by the address of the button's click event, which identifies the button
  // they came from.
  EXPECT_EQ(back.backStack[0].event, &b.onClick);
  EXPECT_EQ(back.backStack[1].event, &a.onClick);
}

TEST_F(BackBehaviourTest, RemovingFromAnEmptyStackOnlyWarns) {
  Start();
  BackBehaviour::instance->RemoveLastFromBackStack();
  EXPECT_TRUE(log->Contains("Trying to remove back event which does not exist anymore"));
  EXPECT_TRUE(BackBehaviour::instance->backStack.empty());
}

TEST_F(BackBehaviourTest, TheStackOutlivesSceneChangesAndAnEntryOfAGoneSceneIsNotRun) {
  Start();
  buildScreen = [this](engine::Engine& e, engine::Scene& scene) {
    CountingButton(e, &scene, "Gone");
  };
  Load("Screen");
  BackBehaviour::instance->RegisterBackBehaviour(
      engine->Find("Gone")->GetComponent<engine::Button>());
  // The reload destroys the old scene's button and builds no new one, so the entry on the stack
  // refers to a button that is gone.
  buildScreen = nullptr;
  Load("Screen");

  // The dead entry is not dropped by the scene change. It is noticed when back is pressed, which
  // logs it and runs nothing, and ClearBackStack can still remove it.
  ASSERT_EQ(BackBehaviour::instance->backStack.size(), 1u);
  PressBack();
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(log->Contains("belongs to a destroyed object"));
  BackBehaviour::instance->ClearBackStack();
  EXPECT_TRUE(BackBehaviour::instance->backStack.empty());
}

TEST_F(BackBehaviourTest, ARegisteredBackButtonIsOnTheStackWhileItsScreenIsShown) {
  Start();
  buildScreen = [this](engine::Engine& e, engine::Scene& scene) {
    engine::Button& button = CountingButton(e, &scene, "Back button");
    // The component is given its button while the scene is being built, before its first frame,
    // and then registers it without help from the test.
    button.gameObject().AddComponent<BackButtonRegistration>()->backButton = &button;
  };
  Load("Screen");
  ASSERT_EQ(BackBehaviour::instance->backStack.size(), 1u);
  PressBack();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back button"}));

  buildScreen = nullptr;
  // Leaving the screen destroys the component, which takes its entry off the stack. The surviving
  // handler therefore holds no reference to the old screen.
  Load("Start");
  EXPECT_TRUE(BackBehaviour::instance->backStack.empty());
}

}  // namespace
