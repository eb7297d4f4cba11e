/*
 * Tests how a turn of the device travels through the orientation components: the listener polls
 * the simulated screen and raises events, the subscribed handlers record a name and call the
 * manager, and the element's child ends up re-anchored. The fixture builds the canvas, the element
 * and the manager in that order and keeps raw pointers to their components for the tests to read.
 * Time moves only when a test runs frames, and most tests clear the recorded events after the
 * first reading so that they check only what a later turn adds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "orientation/anchor_presets.h"
#include "orientation/disable_layout_elements.h"
#include "orientation/ui_orientation_element.h"
#include "orientation/ui_orientation_event_listener.h"
#include "orientation/ui_orientation_manager.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::DeviceOrientation;
using engine::ScreenOrientation;
using engine::Vector2;
using ::testing::ElementsAre;

// A canvas with an orientation listener wired to a manager, and an element whose one child sits
// in the upper-left corner. Frames are 0.1 s long.
class OrientationEventsTest : public ::testing::Test {
 protected:
  OrientationEventsTest() {
    // Taller than wide, so the screen starts in portrait; a turn to landscape swaps the sides and
    // makes the width 1280.
    engine.screen().SetResolution(720, 1280);
    canvas = &Build("Canvas", [&](engine::GameObject& o) {
      o.AddComponent<engine::Canvas>();
      listener = o.AddComponent<UIOrientationEventListener>();
      listener->allowLandscape = true;
      listener->debug = true;
      Subscribe();
    });
    Build("Element", [&](engine::GameObject& o) {
      o.transform().SetParent(&canvas->transform(), false);
      element = o.AddComponent<UIOrientationElement>();
      freezer = o.AddComponent<DisableLayoutElements>();
      engine::GameObject& child = engine.CreateGameObject("Corner");
      child.transform().SetParent(&o.transform(), false);
      corner = &engine::RectTransform::Of(child);
      // Both anchors on one point pin the child to the upper-left corner, and the position is then
      // an offset from it: 40 to the right and 60 down.
      corner->SetAnchorMin({0, 1});
      corner->SetAnchorMax({0, 1});
      corner->SetAnchoredPosition({40, -60});
      layout = child.AddComponent<engine::LayoutElement>();
    });
    Build("Manager",
          [&](engine::GameObject& o) { manager = o.AddComponent<UIOrientationManager>(); });
  }

  // Before the listener wakes: its first poll raises the events at once.
  void Subscribe() {
    // The name is recorded before the manager is looked at, because the canvas wakes while the
    // manager, built last, is still null. An event raised that early is noted and otherwise
    // ignored.
    listener->OnPortrait.AddListener([this] {
      events.push_back("portrait");
      if (manager) manager->Portrait();
    });
    listener->OnLandscapeLeft.AddListener([this] {
      events.push_back("left");
      if (manager) manager->LandscapeLeft();
    });
    listener->OnLandscapeRight.AddListener([this] {
      events.push_back("right");
      if (manager) manager->LandscapeRight();
    });
    listener->OnRectTransformDimensionsChangeListeners.AddListener(
        [this] { events.push_back("dimensions"); });
  }

  // Keeps the object inactive while `configure` adds components, sets their fields and subscribes,
  // then activates it. Activating earlier would let a component wake with default settings and no
  // subscribers.
  engine::GameObject& Build(const std::string& name,
                            const std::function<void(engine::GameObject&)>& configure) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.SetActive(false);
    configure(object);
    object.SetActive(true);
    return object;
  }
  void Tick(int frames = 1) { engine.RunFrames(frames, 0.1); }
  // Runs four frames, 0.4 s, after changing the device so that the listener's poll gets to see the
  // new orientation before the test looks.
  void Turn(DeviceOrientation device) {
    engine.screen().SetDeviceOrientation(device);
    Tick(4);
  }

  // The log and its scope are declared before the engine, so the sink is in place before the
  // engine is constructed and stays until after it is destroyed.
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  engine::Engine engine;
  engine::GameObject* canvas = nullptr;
  UIOrientationEventListener* listener = nullptr;
  UIOrientationElement* element = nullptr;
  UIOrientationManager* manager = nullptr;
  DisableLayoutElements* freezer = nullptr;
  engine::RectTransform* corner = nullptr;
  engine::LayoutElement* layout = nullptr;
  std::vector<std::string> events;
};

TEST_F(OrientationEventsTest, TheFirstPollRaisesTheOrientationTheDeviceIsHeldIn) {
  Tick();
  EXPECT_THAT(events, ElementsAre("portrait", "dimensions"));
  EXPECT_TRUE(log->Contains("Canvas Canvas reports Device: Portrait screen: Portrait"));
  EXPECT_TRUE(log->Contains("allow landscape left: True, allow landscape right: True"));
}

// Each turn rotates the portrait layout by a quarter: counter-clockwise takes an offset (x, y) to
// (-y, x), so (40, -60) becomes (60, 40); clockwise takes it to (y, -x), which gives (-60, -40).
TEST_F(OrientationEventsTest, TurningToLandscapeReanchorsTheChildrenAndBack) {
  Tick();
  events.clear();
  Turn(DeviceOrientation::LandscapeLeft);
  EXPECT_THAT(events, ElementsAre("left", "dimensions"));
  EXPECT_EQ(engine.screen().width(), 1280);
  EXPECT_EQ(element->uiOrientation, UIOrientationElement::UIOrientation::LandscapeLeft);
  // Upper-left in portrait is lower-left after one counter-clockwise turn.
  EXPECT_EQ(corner->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(60, 40));

  events.clear();
  // Goes from one landscape straight to the other. The expected values are still those of a single
  // clockwise turn from portrait, so turns must not pile up on the previous result.
  Turn(DeviceOrientation::LandscapeRight);
  EXPECT_THAT(events, ElementsAre("right", "dimensions"));
  EXPECT_EQ(corner->anchorMin(), Vector2(1, 1));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-60, -40));

  // The way back has to restore the starting anchors and offset exactly.
  Turn(DeviceOrientation::Portrait);
  EXPECT_EQ(corner->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(40, -60));
}

TEST_F(OrientationEventsTest, OrientationsTheScreenCannotShowRaiseNothing) {
  Tick();
  events.clear();
  for (DeviceOrientation o : {DeviceOrientation::PortraitUpsideDown, DeviceOrientation::FaceUp})
    Turn(o);
  EXPECT_TRUE(events.empty());
  // Raised flat and back up: the same orientation is raised again.
  Turn(DeviceOrientation::Portrait);
  // Portrait was also the last orientation raised, so the listener must count the silent
  // orientations in between as a change.
  EXPECT_THAT(events, ElementsAre("portrait", "dimensions"));
}

TEST_F(OrientationEventsTest, WithoutLandscapeTheTurnWaitsForTheScreen) {
  Tick();
  listener->allowLandscape = false;
  // The flag changes while the listener is already running, so it is restarted. The events are
  // cleared only afterwards, which keeps anything the restart raises out of the check.
  listener->Restart();
  events.clear();
  Turn(DeviceOrientation::LandscapeLeft);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(engine.screen().orientation(), ScreenOrientation::Portrait);
  // Stop locks the screen where it is.
  listener->Stop();
  EXPECT_FALSE(engine.screen().autorotateToLandscapeLeft);
  EXPECT_TRUE(engine.screen().autorotateToPortrait);
}

TEST_F(OrientationEventsTest, DisablingTheListenerEndsThePoll) {
  Tick();
  listener->SetEnabled(false);
  // Gives the poll a few frames to notice that it has been disabled and to log its end.
  Tick(3);
  EXPECT_TRUE(log->Contains("Ended UI Orientation Check Coroutine"));
  events.clear();
  Turn(DeviceOrientation::LandscapeLeft);
  EXPECT_TRUE(events.empty());
}

// The first reading's portrait event redraws too; the freeze at one second holds in any case.
TEST_F(OrientationEventsTest, TheLayoutFreezesAfterStartAndRunsBrieflyAfterARedraw) {
  // 13 frames are 1.3 s, which is past the freeze at one second.
  Tick(13);
  EXPECT_FALSE(layout->enabled());
  // Called on the element directly, without listener or manager. The layout must be running again
  // at once, before another frame passes, and be frozen once more 0.2 s later.
  element->LandscapeLeft();
  EXPECT_TRUE(layout->enabled());
  Tick(2);
  EXPECT_FALSE(layout->enabled());
}

}  // namespace
