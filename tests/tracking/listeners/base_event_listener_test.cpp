/*
 * Drives a listener with scripted found and lost events and checks that its content's components,
 * its own events, the analytics record and the portal calls follow. Most tests go through Build,
 * which makes the engine from a timeline, hangs content and three picture controllers on one
 * target and starts the tracker; RunToCameraFrame then advances to the frame where the script
 * changes something. Tests of the switching itself use an empty timeline and call ContentOn
 * directly, so no tracking event interferes. The fixture's pointers are null until Build has run.
 */
#include "tracking/listeners/base_event_listener.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "tracking/image_targets/multi_target_part_controller.h"
#include "tracking/listeners/portal_camera_switch.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

class PortalProbe : public engine::Component, public PortalCameraSwitch {
 public:
  PortalProbe() : Component(false) {}
  void PortalCamerasSwitch(bool status) override { calls.push_back(status); }
  // Kept in call order, so a test can check both how often the portal was told and with which
  // values.
  std::vector<bool> calls;
};

// A target of three pictures (a, b, c) with a listener and content: a renderer, a collider, a
// canvas, a light, an animator, a portal, and an inactive object holding a renderer.
class BaseEventListenerTest : public TrackingWorld {
 protected:
  void Build(const std::string& timeline) {
    MakeEngine(timeline);
    engine::GameObject& target = engine->CreateGameObject("Triptych");
    listener = target.AddComponent<BaseEventListener>();
    engine::GameObject& content = engine->CreateGameObject("content");
    content.transform().SetParent(&target.transform(), false);
    listener->content = &content;
    renderer = content.AddComponent<engine::MeshRenderer>();
    collider = content.AddComponent<engine::BoxCollider>();
    // One level further down, so switching has to reach descendants and not just the components on
    // the content object.
    engine::GameObject& deeper = engine->CreateGameObject("deeper");
    deeper.transform().SetParent(&content.transform(), false);
    canvas = deeper.AddComponent<engine::Canvas>();
    light = deeper.AddComponent<engine::Light>();
    portal = deeper.AddComponent<PortalProbe>();
    engine::GameObject& hidden = engine->CreateGameObject("hidden");
    hidden.transform().SetParent(&content.transform(), false);
    hiddenRenderer = hidden.AddComponent<engine::MeshRenderer>();
    hidden.SetActive(false);
    for (const char* name : {"a", "b", "c"}) {
      engine::GameObject& part = engine->CreateGameObject(name);
      part.transform().SetParent(&target.transform(), false);
      // The list is filled before LoadAndStart runs the first frame, so the listener already has
      // its pictures when it starts.
      listener->controllerList.emplace_back(&Controller<MultiTargetPartController>(name, &part));
    }
    listener->ImageFound.AddListener([this] { ++found; });
    listener->ImageLost.AddListener([this] { ++lost; });
    Tracker().SetSimultaneousNum(3);
    LoadAndStart(3);
  }
  // Takes the renderer as the reference and expects the other three to agree; a mismatch fails the
  // test but still returns a value. The inactive renderer is left out and checked separately.
  bool PartsOn() const {
    const bool on = renderer->enabled();
    EXPECT_EQ(collider->enabled(), on);
    EXPECT_EQ(canvas->enabled(), on);
    EXPECT_EQ(light->enabled(), on);
    return on;
  }

  BaseEventListener* listener = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Light* light = nullptr;
  PortalProbe* portal = nullptr;
  engine::MeshRenderer* hiddenRenderer = nullptr;
  int found = 0;
  int lost = 0;
};

// a is tracked from 10 to 30 and b from 20 to 40, so the content has to stay on from 10 to 40
// without a gap.
TEST_F(BaseEventListenerTest, ContentStaysOnWhileAnyPictureIsTracked) {
  Build(R"({"targets": {"a": [{"frame": 10}, {"frame": 30, "lost": true}],
                        "b": [{"frame": 20}, {"frame": 40, "lost": true}]}})");
  EXPECT_FALSE(PartsOn()) << "off from the start";
  EXPECT_FALSE(listener->On());

  RunToCameraFrame(10);
  EXPECT_TRUE(PartsOn());
  RunToCameraFrame(20);
  // Found is raised per picture, even though the content was already on.
  EXPECT_EQ(found, 2);
  RunToCameraFrame(30);
  EXPECT_TRUE(PartsOn()) << "b is still tracked";
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(analytics.Events().back(),
            (platform::AnalyticsEvent{"targetLost", {{"targetName", "a"}}}));
  RunToCameraFrame(40);
  EXPECT_FALSE(PartsOn());
  EXPECT_EQ(lost, 2);
  EXPECT_FALSE(listener->On());

  std::vector<std::string> names;
  for (const auto& event : analytics.Events())
    names.push_back(event.name + " " + event.parameters.at("targetName"));
  EXPECT_EQ(names, (std::vector<std::string>{"targetFound a", "targetFound b", "targetLost a",
                                             "targetLost b"}));
  // The portal hears changes of the content as a whole: off at the start, on at 10, off at 40.
  // Finding b at 20 and losing a at 30 add no call.
  EXPECT_EQ(portal->calls, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(hiddenRenderer->enabled())
      << "an inactive part follows too, so that it shows in the target's state once shown";
  hiddenRenderer->gameObject().SetActive(true);
  EXPECT_FALSE(hiddenRenderer->enabled());
}

TEST_F(BaseEventListenerTest, DebugLogsTheFoundTargetAndEveryPicturesFlag) {
  Build(R"({"targets": {"b": [{"frame": 5}]}})");
  listener->debug = true;
  RunToCameraFrame(5);
  EXPECT_TRUE(log->Contains("This target found: b"));
  // One flag per picture in controllerList order a, b, c, and b alone is tracked.
  EXPECT_TRUE(log->Contains("False, True, False"));
}

TEST_F(BaseEventListenerTest, SwitchingOnIsDoneOnceUnlessReset) {
  Build(R"({"targets": {}})");
  listener->ContentOn(true, false);
  ASSERT_TRUE(PartsOn());
  // Changed behind the listener's back as a marker: it stays off if ContentOn leaves the
  // components alone and comes on if it goes through them.
  renderer->SetEnabled(false);
  listener->ContentOn(true, false);
  EXPECT_FALSE(renderer->enabled()) << "already on: nothing switched";
  listener->ContentOn(true, true);
  EXPECT_TRUE(renderer->enabled());
  listener->ContentOn(false, false);
  renderer->SetEnabled(true);
  listener->ContentOn(false, false);
  EXPECT_FALSE(renderer->enabled()) << "switching off is repeated in full";
}

TEST_F(BaseEventListenerTest, WithoutChildSwitchingOnlyTheStatusChanges) {
  Build(R"({"targets": {}})");
  // Cleared after Build, when the parts have already been switched off, so they stay off while the
  // status turns true.
  listener->disableChildrenOnLost = false;
  listener->ContentOn(true, false);
  EXPECT_TRUE(listener->On());
  EXPECT_FALSE(PartsOn());
}

TEST_F(BaseEventListenerTest, AListenerWithoutControllersNeverSwitches) {
  MakeEngine();
  engine::GameObject& target = engine->CreateGameObject("t");
  auto* lonely = target.AddComponent<BaseEventListener>();
  engine::GameObject& content = engine->CreateGameObject("content");
  auto* light = content.AddComponent<engine::Light>();
  lonely->content = &content;
  engine->RunFrames(2, kFrame);
  EXPECT_TRUE(light->enabled());
}

// Content that carries a listener of its own (no pictures configured) hears the target through
// the target's listener, and hears the found that loaded it once its components have started.
TEST_F(BaseEventListenerTest, AListenerInsideTheContentFollowsTheTargetsListener) {
  Build(R"({"targets": {"a": [{"frame": 10}, {"frame": 30, "lost": true}, {"frame": 40}]}})");
  RunToCameraFrame(10);
  ASSERT_TRUE(listener->On());
  engine::GameObject& loaded = engine->CreateGameObject("loaded");
  loaded.transform().SetParent(&listener->content->transform(), false);
  // Joins after frame 10, so the target's found event has already passed and must be delivered to
  // it later.
  auto* inner = loaded.AddComponent<ImageTargetEventListener>();
  int innerFound = 0;
  int innerLost = 0;
  inner->ImageFound.AddListener([&] { ++innerFound; });
  inner->ImageLost.AddListener([&] { ++innerLost; });
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(innerFound, 0) << "not before the content's components have started";
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(innerFound, 1);
  EXPECT_TRUE(inner->On());
  RunToCameraFrame(30);
  EXPECT_EQ(innerLost, 1);
  EXPECT_FALSE(inner->On());
  RunToCameraFrame(40);
  EXPECT_EQ(innerFound, 2);
  EXPECT_EQ(analytics.Events().size(), 3u) << "the target reports to analytics, the content not";
}

}  // namespace
}  // namespace tracking_test
