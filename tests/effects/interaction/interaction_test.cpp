/*
 * Puts one interaction component at a time into a simulated scene and checks its effect on an
 * object, a slider or the log. A test sets touch, key or mouse state on engine_.input(), or calls
 * the component's handlers directly, and where time matters runs frames of 1/60 second before
 * reading the result. Input must be set before Frames, which is when components react to it.
 * GoogleTest builds a new fixture for each test, so no scene state carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../motion/motion_fixture.h"
#include "effects/interaction/audio_scroll.h"
#include "effects/interaction/camera_move.h"
#include "effects/interaction/camera_switch.h"
#include "effects/interaction/check_3d_object_clicked.h"
#include "effects/interaction/drag_translate_ar.h"
#include "effects/interaction/one_finger_rotate.h"
#include "effects/interaction/swipe_rotate_lift.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/gestures/touch_gestures.h"
#include "engine/gestures/touch_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/ui/slider.h"
#include "platform/capture_log_sink.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/camera/ar_session.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The camera at the origin looks along +z over the default 1080 x 1920 screen; the content
// object stands 5 units ahead, at the screen's centre.
class InteractionTest : public testing_effects::MotionTest {
 protected:
  InteractionTest() { content.transform().SetPosition({0, 0, 5}); }
  // One finger down at `from` for a frame, then moved to each point in turn, one a frame.
  void Swipe(Vector2 from, std::initializer_list<Vector2> path, bool lift = true) {
    // The touch-down gets a frame of its own, so the first point of the path counts as a move from
    // it.
    engine_.input().BeginTouch(0, from);
    Frames(1);
    for (const Vector2& at : path) {
      engine_.input().MoveTouch(0, at);
      Frames(1);
    }
    // With lift false the finger stays down for further moves. Otherwise two frames follow the
    // release, so the next touch can reuse id 0.
    if (lift) {
      engine_.input().EndTouch(0);
      Frames(2);
    }
  }
  // Maps 0..360 to -180..180, so that a negative turn compares directly: 356.51 becomes -3.49.
  float TurnedAboutUp() const {
    return content.transform().localEulerAngles().y > 180
               ? content.transform().localEulerAngles().y - 360
               : content.transform().localEulerAngles().y;
  }

  // Object uses engine_ of the base class, which is constructed before this member.
  engine::GameObject& content = Object("content");
};

// Two moves of 50 pixels give 100 x 2 x 0.01745 = 3.49 degrees. The points also differ in height,
// which must not matter. No TouchSelectable is present, and the drag works without one.
TEST_F(InteractionTest, OneFingerTurnsTheObjectByThePixelsTimesSpeedAsRadians) {
  auto* rotate = content.AddComponent<OneFingerRotate>();
  rotate->speed = 2;
  Swipe({500, 900}, {{550, 905}, {600, 880}});
  // -(100 px x 2 x pi / 180) degrees about its up axis.
  EXPECT_NEAR(TurnedAboutUp(), -100 * 2 * 0.017453292f, 1e-3f);
}

// The collider gives the touch something to hit: (540, 960) is the screen's centre and so on the
// object.
TEST_F(InteractionTest, OneFingerTurnsOnlyWhileItsOwnSelectableIsSelected) {
  content.AddComponent<engine::BoxCollider>();
  auto* selectable = content.AddComponent<engine::TouchSelectable>();
  content.AddComponent<OneFingerRotate>();
  // Touched down beside the object: not selected, no turn.
  Swipe({100, 900}, {{300, 900}});
  EXPECT_FALSE(selectable->isSelected);
  EXPECT_EQ(content.transform().localRotation(), Quaternion::identity());
  // Touched down on it: selected, and the drag turns it.
  Swipe({540, 960}, {{740, 960}});
  // Swipe has already lifted the finger, so the selection outlasts the touch.
  EXPECT_TRUE(selectable->isSelected);
  EXPECT_NEAR(TurnedAboutUp(), -200 * 0.017453292f, 1e-3f);
}

TEST_F(InteractionTest, SwipeTurnsOnlyPastItsThresholdAndStaysTurningUntilTheFingerIsLifted) {
  auto* swipe = content.AddComponent<SwipeRotateLift>();
  swipe->rotateSpeed = 3;
  // 8 pixels from the touch-down point: below the threshold of 10, nothing.
  Swipe({500, 900}, {{504, 900}, {508, 900}}, false);
  EXPECT_EQ(content.transform().localRotation(), Quaternion::identity());
  // 12 pixels, mostly sideways: turning, by -(3 x 4 px x frame time) degrees.
  engine_.input().MoveTouch(0, {512, 901});
  Frames(1);
  // Just the 4 pixels since the last frame count, from 508 to 512: 3 x 4 / 60 = 0.2 degrees. The 8
  // pixels spent below the threshold are not made up for.
  EXPECT_NEAR(TurnedAboutUp(), -3 * 4.0f / 60, 1e-4f);
  // Now mostly upwards: no turn in that frame, and no lift either while the finger is down.
  const float height = content.transform().position().y;
  // 2 pixels sideways and 59 up: choosing the mode anew in each frame would lift the object here.
  engine_.input().MoveTouch(0, {514, 960});
  Frames(1);
  EXPECT_NEAR(TurnedAboutUp(), -3 * 4.0f / 60, 1e-4f);
  EXPECT_EQ(content.transform().position().y, height);
  // Lifted and touched again: an upward swipe lifts it.
  engine_.input().EndTouch(0);
  Frames(2);
  Swipe({500, 900}, {{500, 915}, {500, 960}}, false);
  EXPECT_GT(content.transform().position().y, height);
  EXPECT_NEAR(TurnedAboutUp(), -3 * 4.0f / 60, 1e-4f);
}

// The start height is 0, so the upper stop is exactly 5. The swipe back down is checked against a
// lower bound of -5, not an exact height.
TEST_F(InteractionTest, ALiftStopsFiveUnitsAboveTheStartHeight) {
  content.AddComponent<SwipeRotateLift>();
  // Thousands of pixels upwards at a depth of 5 units are far more than 5 units.
  Swipe({540, 100}, {{540, 130}, {540, 900}, {540, 1900}});
  EXPECT_FLOAT_EQ(content.transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(content.transform().position().x, 0.0f);
  EXPECT_FLOAT_EQ(content.transform().position().z, 5.0f);
  Swipe({540, 1900}, {{540, 1870}, {540, 100}, {540, 0}});
  EXPECT_GE(content.transform().position().y, -5.0f);
}

TEST_F(InteractionTest, ALiftWithoutACameraIsAnErrorAndLeavesTheObject) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  // Without an active main camera the pixels cannot be turned into world units, so the position
  // must stay as it was.
  engine_.Find("Main Camera")->SetActive(false);
  content.AddComponent<SwipeRotateLift>();
  Swipe({540, 100}, {{540, 130}, {540, 300}});
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "Failed to find camera. Either tag your "
                            "cameras MainCamera, or set one in this "
                            "component."));
  EXPECT_EQ(content.transform().position(), Vector3(0, 0, 5));
}

TEST_F(InteractionTest, DraggingFollowsTheFingerAtOnceOrGlidesAfterItWithDampening) {
  auto* drag = content.AddComponent<DragTranslateAR>();
  const engine::Camera* camera = engine::Camera::main(engine_);
  // Projecting the object to the screen gives its movement in pixels, directly comparable with the
  // finger's path.
  const auto screenX = [&] { return camera->WorldToScreenPoint(content.transform().position()).x; };
  const float startX = screenX();
  Swipe({540, 960}, {{640, 960}}, false);
  EXPECT_NEAR(screenX() - startX, 100.0f, 0.01f) << "the full drag in the same frame";
  EXPECT_EQ(drag->RemainingDelta, Vector3::zero());
  engine_.input().EndTouch(0);
  Frames(2);

  drag->useDampening = true;
  const float before = screenX();
  Swipe({540, 960}, {{740, 960}}, false);
  // The share of the remaining way covered in one 1/60 second frame at a dampening of 10. The rest
  // of the 200 pixels waits in RemainingDelta.
  const float share = engine::TouchGestures::DampenFactor(10, 1.0f / 60);
  EXPECT_NEAR(screenX() - before, 200 * share, 0.05f);
  float remaining = drag->RemainingDelta.Magnitude();
  // The finger rests at x = 740, still down; the glide must go on without new movement.
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    EXPECT_LT(drag->RemainingDelta.Magnitude(), remaining);
    remaining = drag->RemainingDelta.Magnitude();
  }
  Frames(120);
  EXPECT_NEAR(screenX() - before, 200.0f, 0.05f) << "settled under the finger";
  EXPECT_EQ(content.transform().position().z, 5.0f);
}

// One counter runs through the test: the first tap makes it 1, four taps that each break one
// condition leave it there, and the last makes it 2. The layer is restored before the distance is
// tried, so a missing click has one cause.
TEST_F(InteractionTest, TheButtonClicksForOneFingerOnItsOwnObjectOnItsLayerWithinReach) {
  const int layer = engine::LayerMask::NameToLayer(Check3DObjectClicked::kLayer);
  ASSERT_GE(layer, 0);
  content.SetLayer(layer);
  content.AddComponent<engine::BoxCollider>();
  auto* button = content.AddComponent<Check3DObjectClicked>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  const auto tap = [&](std::initializer_list<Vector2> fingers) {
    int id = 0;
    // The fingers go down before the frame runs, so the component sees them together.
    for (const Vector2& at : fingers) engine_.input().BeginTouch(id++, at);
    Frames(1);
    for (int i = 0; i < id; ++i) engine_.input().EndTouch(i);
    Frames(2);
  };
  tap({{540, 960}});
  EXPECT_EQ(clicks, 1);
  tap({{540, 960}, {100, 100}});
  EXPECT_EQ(clicks, 1) << "two fingers";
  tap({{100, 100}});
  EXPECT_EQ(clicks, 1) << "beside it";
  content.SetLayer(0);
  tap({{540, 960}});
  EXPECT_EQ(clicks, 1) << "off its layer";
  content.SetLayer(layer);
  content.transform().SetPosition({0, 0, 101});
  tap({{540, 960}});
  EXPECT_EQ(clicks, 1) << "beyond 100 units";
  content.transform().SetPosition({0, 0, 99});
  tap({{540, 960}});
  EXPECT_EQ(clicks, 2);
}

// A cover on the button's layer in front of it: the ray hits the cover, not the button.
TEST_F(InteractionTest, AHitOnAnotherObjectIsLoggedAndClicksNothing) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  const int layer = engine::LayerMask::NameToLayer(Check3DObjectClicked::kLayer);
  content.SetLayer(layer);
  content.AddComponent<engine::BoxCollider>();
  int clicks = 0;
  content.AddComponent<Check3DObjectClicked>()->onClick.AddListener([&] { ++clicks; });
  // Both objects lie on the ray, at depths 3 and 5, and the nearer one takes the hit. The cover is
  // a trigger, so this also shows that the ray stops at trigger colliders.
  engine::GameObject& cover = Object("cover");
  cover.SetLayer(layer);
  cover.transform().SetPosition({0, 0, 3});
  cover.AddComponent<engine::BoxCollider>()->isTrigger = true;
  engine_.input().BeginTouch(0, {540, 960});
  Frames(1);
  EXPECT_TRUE(log->Contains("We hit this: cover"));
  EXPECT_EQ(clicks, 0);
}

// 44100 samples at 44100 Hz last one second, so 30 frames bring the slider to about 0.5. While
// playing, the sound sets the slider; between the begin and end of a drag, the slider sets the
// sound.
TEST_F(InteractionTest, TheScrubSliderFollowsTheSoundAndMovesItWhileDragged) {
  auto* source = content.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = engine::AudioClip::Create("clip", 44100, 1, 44100);
  engine::GameObject& sliderObject = Object("slider");
  auto* slider = sliderObject.AddComponent<engine::Slider>();
  auto* scroll = content.AddComponent<AudioScroll>();
  scroll->audio = source;
  scroll->TimeLine = slider;
  source->Play();
  Frames(30);
  EXPECT_NEAR(slider->value(), static_cast<float>(source->timeSamples()) / 44100, 1e-6f);
  EXPECT_GT(slider->value(), 0.4f);
  scroll->TimeLineOnBeginDrag();
  EXPECT_FALSE(source->isPlaying());
  // 0.5 x 44100 = 22050. The source is paused, so the position does not run on during the frame.
  slider->SetValue(0.5f);
  Frames(1);
  EXPECT_EQ(source->timeSamples(), 22050);
  scroll->TimeLineOnEndDrag();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 22050);
}

// Dividing a position by 0 samples gives no usable value, so the slider must keep its 0.3.
TEST_F(InteractionTest, TheScrubSliderLeavesAClipWithoutSamplesAlone) {
  auto* source = content.AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Create("empty", 0, 1, 44100);
  auto* slider = Object("slider").AddComponent<engine::Slider>();
  slider->SetValue(0.3f);
  auto* scroll = content.AddComponent<AudioScroll>();
  scroll->audio = source;
  scroll->TimeLine = slider;
  Frames(2);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
}

// The test camera stands on a floor whose top is at y = 0. Gravity takes gravity x dt from each
// frame's fresh move, so it sinks at gravity x dt units a second (a third of a unit at 60 fps).
TEST_F(InteractionTest, TheTestCameraWalksOnTheFloorJumpsAndTurnsWithTheMouse) {
  engine::GameObject& floor = Object("floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
  engine::GameObject& walker = Object("walker");
  walker.transform().SetPosition({0, 1.5f, 0});
  walker.AddComponent<engine::CharacterController>();
  walker.AddComponent<CameraMove>();
  // One second brings the walker to 1.5 - 0.333 = 1.167. The 0.167 left to its resting height of 1
  // takes half a second more, within the next 60 frames.
  Frames(60);
  EXPECT_NEAR(walker.transform().position().y, 1.5f - 20.0f / 60, 1e-3f);
  Frames(60);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-4f) << "fallen onto the floor";
  engine_.input().PressKey(engine::KeyCode::UpArrow);
  // A step is 6 / 60 = 0.1 units, so the tolerance of 0.11 allows one frame more or less.
  Frames(61);
  engine_.input().ReleaseKey(engine::KeyCode::UpArrow);
  Frames(1);
  EXPECT_NEAR(walker.transform().position().z, 6.0f, 0.11f) << "6 units a second forwards";
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-4f);
  engine_.input().PressKey(engine::KeyCode::Space);
  Frames(10);
  EXPECT_GT(walker.transform().position().y, 2.0f);
  engine_.input().ReleaseKey(engine::KeyCode::Space);
  Frames(300);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-4f);
  // Moving the mouse right turns it by `speed` degrees in that frame.
  engine_.input().MoveMouse({10, 0});
  Frames(1);
  EXPECT_NEAR(walker.transform().eulerAngles().y, 6.0f, 1e-3f);
  // MoveMouse takes a position: 10 to 5 is a move left. It is half as long as the first but turns
  // back the full 6 degrees, so direction counts and distance does not.
  engine_.input().MoveMouse({5, 0});
  Frames(1);
  EXPECT_NEAR(walker.transform().eulerAngles().y, 0.0f, 1e-3f);
}

// No frames are needed, as FlipCamera logs within the call. Without an otherCameraSwitch callback
// it reports that there is no camera; with one, it logs the returned text as the reason.
TEST_F(InteractionTest, TheCameraSwitchAsksForTheOtherCameraOrSaysThereIsNone) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  Object("session").AddComponent<ARSession>();
  auto* button = Object("flip").AddComponent<CameraSwitch>();
  button->FlipCamera();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                            "Camera switch: there is no other camera to switch to"));
  int asked = 0;
  engine_.system<tracking::ArEngine>().otherCameraSwitch = [&] {
    ++asked;
    return std::string("front: cannot open");
  };
  button->FlipCamera();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "Camera switch: front: cannot open"));
}

}  // namespace
