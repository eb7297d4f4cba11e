#include "engine/gestures/touch_gestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/gestures/finger_filter.h"
#include "engine/gestures/finger_translate.h"
#include "engine/gestures/touch_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

// The default 1080 x 1920 screen with a 200 x 200 interface panel in its lower-left corner.
class TouchGesturesTest : public ::testing::Test {
 protected:
  TouchGesturesTest() {
    GameObject& canvas = engine_.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine_.CreateGameObject("Panel");
    panel.transform().SetParent(&canvas.transform(), false);
    RectTransform& rect = RectTransform::Of(panel);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta({200, 200});
    rect.SetAnchoredPosition({100, 100});
    panel.AddComponent<Image>();
    gestures_.fingerUp.Add([this](const Finger& f) { lifted_.push_back(f.index); });
  }
  void Frame() { engine_.Tick(1.0 / 60.0); }

  Engine engine_;
  TouchGestures& gestures_ = engine_.system<TouchGestures>();
  std::vector<int> lifted_;
};

TEST_F(TouchGesturesTest, AFingerKeepsItsStartItsLastPositionAndIsAnnouncedOnceWhenLifted) {
  Input& input = engine_.input();
  input.BeginTouch(3, {500, 600});
  Frame();
  ASSERT_EQ(gestures_.fingers().size(), 1u);
  EXPECT_TRUE(gestures_.fingers()[0].down);
  EXPECT_EQ(gestures_.fingers()[0].ScreenDelta(), Vector2());

  input.MoveTouch(3, {520, 590});
  input.MoveTouch(3, {530, 580});
  Frame();
  const Finger& moved = gestures_.fingers()[0];
  EXPECT_FALSE(moved.down);
  EXPECT_EQ(moved.index, 3);
  EXPECT_EQ(moved.startScreenPosition, Vector2(500, 600));
  EXPECT_EQ(moved.screenPosition, Vector2(530, 580));
  EXPECT_EQ(moved.ScreenDelta(), Vector2(30, -20));
  EXPECT_EQ(moved.SwipeScreenDelta(), Vector2(30, -20));

  Frame();
  EXPECT_EQ(gestures_.fingers()[0].ScreenDelta(), Vector2());
  EXPECT_TRUE(lifted_.empty());

  input.EndTouch(3);
  Frame();
  ASSERT_EQ(gestures_.fingers().size(), 1u);
  EXPECT_TRUE(gestures_.fingers()[0].up);
  EXPECT_EQ(lifted_, std::vector<int>{3});
  Frame();
  EXPECT_TRUE(gestures_.fingers().empty());
  EXPECT_EQ(lifted_, std::vector<int>{3});
}

TEST_F(TouchGesturesTest, ATapWithinOneFrameIsAFingerThatIsDownAndUpAtOnce) {
  engine_.input().BeginTouch(0, {700, 700});
  engine_.input().EndTouch(0);
  Frame();
  ASSERT_EQ(gestures_.fingers().size(), 1u);
  EXPECT_TRUE(gestures_.fingers()[0].down);
  EXPECT_TRUE(gestures_.fingers()[0].up);
  EXPECT_EQ(lifted_, std::vector<int>{0});
}

// Finger 0 began over the panel and left it; finger 1 began outside and moved onto it; finger 2
// stays outside.
TEST_F(TouchGesturesTest, TheFourFilterSettingsPickTheFingersTheySay) {
  Input& input = engine_.input();
  input.BeginTouch(0, {100, 100});
  input.BeginTouch(1, {600, 600});
  input.BeginTouch(2, {800, 800});
  Frame();
  input.MoveTouch(0, {500, 500});
  input.MoveTouch(1, {150, 150});
  Frame();

  GameObject& selectable = engine_.CreateGameObject("selectable");
  auto* selection = selectable.AddComponent<TouchSelectable>();
  const auto indices = [&](const FingerFilter& filter) {
    std::vector<int> taken;
    for (const Finger* f : filter.GetFingers(gestures_)) taken.push_back(f->index);
    return taken;
  };
  const struct {
    const char* name;
    FingerFilter filter;
    std::vector<int> taken;
  } cases[] = {
      {"defaults drop a finger that began over the interface", {}, {1, 2}},
      {"nothing dropped", {false, false, 0, {}}, {0, 1, 2}},
      {"drop those now over the interface", {false, true, 0, {}}, {0, 2}},
      {"both", {true, true, 0, {}}, {2}},
      {"two required, two pass", {true, false, 2, {}}, {1, 2}},
      {"three required, two pass: none", {true, false, 3, {}}, {}},
      {"one required, one passes", {true, true, 1, {}}, {2}},
      {"a selectable not selected", {false, false, 0, selection}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(indices(c.filter), c.taken) << c.name;
  selection->Select();
  EXPECT_EQ(indices({false, false, 0, selection}), (std::vector<int>{0, 1, 2}));
}

TEST_F(TouchGesturesTest, ScreenDeltaIsTheFingersAverageMovementAndTheDampenFactorGrowsWithBoth) {
  Input& input = engine_.input();
  input.BeginTouch(0, {400, 400});
  input.BeginTouch(1, {600, 600});
  Frame();
  input.MoveTouch(0, {410, 440});
  input.MoveTouch(1, {630, 600});
  Frame();
  const FingerFilter all{false, false, 0, {}};
  const auto fingers = all.GetFingers(gestures_);
  EXPECT_EQ(TouchGestures::ScreenDelta(fingers), Vector2(20, 20));
  EXPECT_EQ(TouchGestures::ScreenDelta({}), Vector2());

  EXPECT_FLOAT_EQ(TouchGestures::DampenFactor(0.0f, 0.1f), 0.0f);
  EXPECT_NEAR(TouchGestures::DampenFactor(10.0f, 0.1f), 1.0f - std::exp(-1.0f), 1e-6f);
  EXPECT_LT(TouchGestures::DampenFactor(10.0f, 0.01f), TouchGestures::DampenFactor(10.0f, 0.1f));
  EXPECT_LT(TouchGestures::DampenFactor(5.0f, 0.1f), TouchGestures::DampenFactor(10.0f, 0.1f));
  EXPECT_LT(TouchGestures::DampenFactor(1e4f, 1.0f), 1.0001f);
  EXPECT_EQ(TouchGestures::DampenFactor(-1.0f, 0.1f), 1.0f);
}

// A camera at the origin looking along +z, an object with a box 5 units ahead.
class SelectAndTranslateTest : public TouchGesturesTest {
 protected:
  SelectAndTranslateTest() {
    GameObject& cameraObject = engine_.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    target_.transform().SetPosition({0, 0, 5});
    target_.AddComponent<BoxCollider>();
  }
  GameObject& target_ = engine_.CreateGameObject("target");
};

TEST_F(SelectAndTranslateTest, ATouchOnTheColliderSelectsAndATouchElsewhereDeselects) {
  auto* selection = target_.AddComponent<TouchSelectable>();
  const struct {
    Vector2 at;
    bool selected;
  } touches[] = {{{540, 960}, true},
                 {{1000, 1800}, false},
                 {{540, 960}, true},
                 // Over the interface: the selection stays as it is.
                 {{100, 100}, true}};
  for (const auto& t : touches) {
    engine_.input().BeginTouch(0, t.at);
    Frame();
    engine_.input().EndTouch(0);
    Frame();
    EXPECT_EQ(selection->isSelected, t.selected) << t.at.x << ", " << t.at.y;
  }
}

TEST_F(SelectAndTranslateTest, FingerTranslateKeepsTheObjectUnderTheFingerAtItsDepth) {
  target_.AddComponent<FingerTranslate>();
  const Camera* camera = Camera::main(engine_);
  const Vector3 before = camera->WorldToScreenPoint(target_.transform().position());
  engine_.input().BeginTouch(0, {540, 960});
  Frame();
  engine_.input().MoveTouch(0, {640, 900});
  Frame();
  const Vector3 after = camera->WorldToScreenPoint(target_.transform().position());
  EXPECT_NEAR(after.x - before.x, 100.0f, 1e-2f);
  EXPECT_NEAR(after.y - before.y, -60.0f, 1e-2f);
  EXPECT_NEAR(after.z, before.z, 1e-4f);
}

}  // namespace
