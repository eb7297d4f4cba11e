/*
 * Drives the capture button, its animations and the recording clock on simulated engine time, so
 * that press lengths and fades are measured in frames, not real seconds. The button tests feed
 * pointer events to CaptureButtonManager, advance the engine and compare the journal of events it
 * raised. The animation and effect tests start a sequence, step to chosen moments and read back
 * the image's sprite, colour and scale. Each test has its own engine, which has to advance for
 * anything timed to happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture/camera_button_animation_controller.h"
#include "capture/capture_button_manager.h"
#include "capture/record_button_effect.h"
#include "capture/recording_time.h"
#include "engine/engine.h"
#include "engine/render/texture2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/capture_log_sink.h"

namespace {

constexpr double kFrame = 0.05;

// Fractions are cut off, not rounded: 9.9 shows 0:09. Minutes are not capped at one digit: 750.2 s
// is 12 whole minutes (720 s) and 30 s, so 12:30.
TEST(RecordingTimeTest, MinutesWithoutALeadingZeroAndSecondsWithTwoDigits) {
  const std::pair<double, const char*> cases[] = {{0, "0:00"},    {0.02, "0:00"},  {7.9, "0:07"},
                                                  {9.9, "0:09"},  {60, "1:00"},    {65.4, "1:05"},
                                                  {600, "10:00"}, {750.2, "12:30"}};
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(FormatRecordingTime(seconds), shown) << seconds;
}

// The button with its three events counted and a label.
class CaptureButtonTest : public ::testing::Test {
 protected:
  CaptureButtonTest() {
    auto& label = engine.CreateGameObject("label");
    timer = label.AddComponent<engine::RichText>();
    button = engine.CreateGameObject("button").AddComponent<CaptureButtonManager>();
    button->timerText = timer;
    button->onTap.AddListener([this] { events.push_back("tap"); });
    button->onTouchDown.AddListener([this] { events.push_back("down"); });
    button->onTouchUp.AddListener([this] { events.push_back("up"); });
    engine.RunFrames(1, kFrame);
  }
  // Presses for `seconds` (whole frames), releases, and lets `after` seconds pass.
  void Press(double seconds, double after = 0.5) {
    // The default half second after the release lets anything the release set off happen before
    // the caller looks at the events.
    button->OnPointerDown({});
    engine.RunFor(seconds, kFrame);
    button->OnPointerUp({});
    engine.RunFor(after, kFrame);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  // Built from the sink above and declared before the engine, so whatever the engine logs while
  // being destroyed still reaches the sink.
  platform::ScopedLogSink logScope{log};
  engine::Engine engine;
  engine::RichText* timer = nullptr;
  CaptureButtonManager* button = nullptr;
  std::vector<std::string> events;
};

TEST_F(CaptureButtonTest, PressLengthsDecideBetweenPhotoNothingAndVideo) {
  struct Case {
    double held;
    // The 1.3 s case must stay last: it leaves a recording running, which the checks after the
    // loop rely on.
    std::vector<std::string> expected;
  } cases[] = {{0.1, {"tap"}}, {0.5, {}}, {1.3, {"down"}}};
  for (const auto& c : cases) {
    events.clear();
    Press(c.held);
    EXPECT_EQ(events, c.expected) << c.held << " s";
  }
  // The video runs on after its press is released; a short tap now stops it and takes no photo.
  EXPECT_TRUE(button->isRecording());
  events.clear();
  Press(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
  EXPECT_FALSE(button->isRecording());
  EXPECT_TRUE(log->Contains("Video recording started"));
  // The spelling is part of the logged text, so the search has to match it letter for letter.
  EXPECT_TRUE(log->Contains("Video recording stoped"));
}

TEST_F(CaptureButtonTest, ALongPressWhileRecordingStopsOnceTheTapWindowHasPassed) {
  Press(1.3);
  events.clear();
  button->OnPointerDown({});
  // 0.15 s is still short enough for a tap, so nothing is decided yet. The next 0.1 s brings the
  // hold to 0.25 s, past the tap window, and the stop comes without a release.
  engine.RunFor(0.15, kFrame);
  EXPECT_TRUE(events.empty());
  engine.RunFor(0.1, kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
  engine.RunFor(2, kFrame);  // still held: no new recording starts
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
}

TEST_F(CaptureButtonTest, TheLabelCountsUpAndTheRecordingStopsPastTheLimit) {
  EXPECT_FALSE(timer->enabled());
  button->maxRecordingTimeInSeconds = 2;
  button->OnPointerDown({});
  ASSERT_TRUE(engine.RunUntil([&] { return button->isRecording(); }, 100, kFrame));
  // Released as soon as the recording runs, so only the 2 s limit can stop it.
  button->OnPointerUp({});
  EXPECT_TRUE(timer->enabled());
  EXPECT_EQ(timer->text(), "0:00");
  ASSERT_TRUE(engine.RunUntil([&] { return !button->isRecording(); }, 100, kFrame));
  // The label still holds the last time when the recording ends; it is checked as hidden two
  // frames later.
  EXPECT_EQ(timer->text(), "0:02");
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  engine.RunFrames(2, kFrame);
  EXPECT_FALSE(timer->enabled());
}

std::shared_ptr<engine::Sprite> MakeSprite(const char* name) {
  auto sprite =
      engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
  // The name is what the tests use to tell which sprite is showing.
  sprite->name = name;
  return sprite;
}

TEST(CameraButtonAnimationTest, PulsesTheRecordingSpriteUntilStoppedThenShowsTheBase) {
  engine::Engine engine;
  auto& object = engine.CreateGameObject("button");
  auto* image = object.AddComponent<engine::Image>();
  auto* animation = object.AddComponent<CameraButtonAnimationController>();
  animation->baseImage = MakeSprite("base");
  animation->recordImage = MakeSprite("record");
  animation->captureImage = MakeSprite("capture");
  animation->cameraButtonImage = image;
  // The pulse alternates between the record sprite and whatever was showing at the start, so this
  // one appears in the middle and not the base sprite.
  image->SetSprite(MakeSprite("previous"));
  engine.RunFrames(1, 0.1);

  animation->StartRecording(1);
  auto shown = [&] { return image->sprite()->name; };
  // With a pulse time of 1 s, the record sprite shows from 0 to 1 s, the previous one from 1 to 2
  // s, and the record sprite again from 2 s.
  std::vector<std::pair<double, std::string>> expected{
      {0.5, "record"}, {1.5, "previous"}, {2.3, "record"}};
  double now = 0;
  for (const auto& [at, name] : expected) {
    // The times are absolute, so each step runs only the difference: 0.5, 1.0 and then 0.8 s.
    engine.RunFor(at - now, 0.1);
    now = at;
    EXPECT_EQ(shown(), name) << at << " s";
  }
  engine.RunFor(0.2, 0.1);  // 2.5 s
  animation->StopRecording();
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(shown(), "base");
  engine.RunFor(3, 0.1);  // nothing pulses any more
  EXPECT_EQ(shown(), "base");

  animation->Capture(0.2f);
  EXPECT_EQ(shown(), "capture");
  engine.RunFor(0.3, 0.1);
  EXPECT_EQ(shown(), "base");
}

TEST(RecordButtonEffectTest, OneSequencePerKindRestartedFromItsDelay) {
  engine::Engine engine;
  auto& object = engine.CreateGameObject("ring");
  object.AddComponent<engine::RectTransform>();
  auto* image = object.AddComponent<engine::Image>();
  auto* effect = object.AddComponent<RecordButtonEffect>();
  engine.RunFrames(1, 0.05);

  effect->DoEffect(true);
  EXPECT_EQ(image->color, (engine::Color{0, 0, 1, 1}));
  engine.RunFor(0.6, 0.05);  // half-way after the 0.1 s delay: fading and growing together
  EXPECT_GT(image->color.a, 0.05f);
  EXPECT_LT(image->color.a, 0.95f);
  // Scale grows from 1 to 2 while alpha falls from 1 to 0, so the two always add up to 2: at alpha
  // 0.5 the scale is 1.5.
  EXPECT_NEAR(object.transform().localScale().x, 2.0f - image->color.a, 1e-3f);
  effect->DoEffect(true);  // again: back to the start, delay included
  EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);
  EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-4f);
  engine.RunFor(0.05, 0.05);
  EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);  // still in the delay
  // With the 0.05 s before it, this makes 1.55 s since the restart, well past the delay and the
  // fade.
  engine.RunFor(1.5, 0.05);
  EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
  EXPECT_NEAR(object.transform().localScale().x, 2.0f, 1e-4f);

  effect->DoEffect(false);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
