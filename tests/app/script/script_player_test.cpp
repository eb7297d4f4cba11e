/*
 * Plays small run scripts against a real engine without a window and checks what each step does or
 * how it fails. Play() parses a script, lets the player act before each frame and ticks the engine
 * at 60 frames a second until the player finishes; an empty result means success, any other text
 * is the failure. Tests watch the engine through the onFrame callback, the click counter and, for
 * steps that read the picture, a FrameReader placed in the hooks. Each Play() has a new player but
 * keeps the engine, so time, scene and objects carry over between plays within one test.
 */
#include "app/script/script_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "app/script/sound_reading.h"
#include "backends/codec/opencv_image_codec.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

// A screen of 200 x 400 with a button at its centre, a text, and a scene "Other" to load.
class ScriptPlayerTest : public ::testing::Test {
 protected:
  // Registering a scene only stores its builder; the objects come into being when LoadSceneNow
  // runs it at the end. Builders return an empty string for success.
  ScriptPlayerTest() {
    engine->screen().SetResolution(200, 400);
    engine->scenes().Register("Screen", [this](engine::Engine& e, engine::Scene& scene) {
      engine::GameObject& canvas = e.scenes().Create("Canvas", &scene);
      canvas.AddComponent<engine::Canvas>();
      engine::GameObject& button = e.scenes().Create("Button", &scene);
      button.transform().SetParent(&canvas.transform(), false);
      // With both anchors on the same point, the size delta is the button's whole size: 80 x 40
      // around the screen point (100, 200).
      auto* rect = &engine::RectTransform::Of(button);
      rect->SetAnchorMin({0.5f, 0.5f});
      rect->SetAnchorMax({0.5f, 0.5f});
      rect->SetSizeDelta({80, 40});
      button.AddComponent<engine::Image>();
      button.AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
      engine::GameObject& label = e.scenes().Create("Label", &scene);
      label.transform().SetParent(&canvas.transform(), false);
      // Above the button, so that it does not catch the button's taps.
      engine::RectTransform::Of(label).SetAnchoredPosition({0, 150});
      label.AddComponent<engine::Text>()->SetText("Scanning");
      // Inactive, outside the canvas and without a rectangle, which lets the tests provoke both
      // the "inactive" and the "no rectangle" failures.
      engine::GameObject& hidden = e.scenes().Create("Hidden", &scene);
      hidden.SetActive(false);
      return std::string();
    });
    engine->scenes().Register("Other",
                              [](engine::Engine&, engine::Scene&) { return std::string(); });
    EXPECT_EQ(engine->scenes().LoadSceneNow("Screen"), "");
  }

  // Plays the script to its end (or failure) within `maxFrames`; returns the failure.
  std::string Play(const std::string& script, int maxFrames = 600) {
    // A script that does not parse fails the test at once, and its error is returned in place of a
    // step's failure.
    auto steps = ParseRunScript(script);
    EXPECT_TRUE(steps) << steps.Error();
    if (!steps) return steps.Error();
    ScriptPlayer player(std::move(steps).Value(), *engine, hooks);
    for (int frame = 0; frame < maxFrames; ++frame) {
      // The order matters: the player feeds its input before the Tick that delivers it, and a
      // finished player stops the loop before another Tick. onFrame sees the engine as the
      // previous Tick left it, so input fed in this pass shows up there in the next one. Scripts
      // that must observe a last release therefore end with a one-frame wait.
      player.BeforeFrame();
      if (player.finished()) break;
      if (onFrame) onFrame();
      engine->Tick(1.0 / 60);
    }
    // Reports the step at which the player stood if the script did not end within maxFrames.
    EXPECT_TRUE(player.finished()) << player.Position();
    return player.failure();
  }

  // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
  // order, so the codec outlives the engine.
  platform::OpenCvImageCodec codec;
  std::unique_ptr<engine::Engine> engine =
      std::make_unique<engine::Engine>(platform::Services{.imageCodec = &codec});
  ScriptHooks hooks;
  // Optional; called once for each frame played, between the player's step and the Tick.
  std::function<void()> onFrame;
  int clicks = 0;
};

// The button is hit twice, by its path and by its centre point (100, 200). The tap at (5, 5)
// misses it, so two clicks are expected from three taps.
TEST_F(ScriptPlayerTest, TappingANamedControlOrItsScreenPointPressesIt) {
  EXPECT_EQ(Play(R"({"do": "tap", "object": "Canvas/Button"}
{"do": "tap", "at": [100, 200]}
{"do": "tap", "at": [5, 5]}
{"do": "wait", "frames": 1})"),
            "");
  EXPECT_EQ(clicks, 2);
}

// A hold keeps the finger down for its seconds of frame time, then lifts it; the button clicks
// once, on the release.
TEST_F(ScriptPlayerTest, AHoldKeepsTheTouchDownForItsSecondsThenReleases) {
  // Frame times at which touches begin and end, one entry per hold, so the differences are the
  // holds' lengths. Only the first hold is on the button, which gives one click.
  std::vector<double> began, ended;
  onFrame = [&] {
    for (const engine::Touch& touch : engine->input().touches()) {
      if (touch.phase == engine::TouchPhase::Began) began.push_back(engine->time().time());
      if (touch.phase == engine::TouchPhase::Ended) ended.push_back(engine->time().time());
    }
  };
  EXPECT_EQ(Play(R"({"do": "hold", "object": "Canvas/Button", "seconds": 0.5}
{"do": "hold", "at": [5, 5], "seconds": 0.25}
{"do": "wait", "frames": 1})"),
            "");
  ASSERT_EQ(began.size(), 2u);
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_NEAR(ended[0] - began[0], 0.5, 1e-6);
  EXPECT_NEAR(ended[1] - began[1], 0.25, 1e-6);
  EXPECT_EQ(clicks, 1);
}

// One finger or two go down at their starting points, move at an even pace to their end points
// over the drag's seconds and are lifted in the frame after.
TEST_F(ScriptPlayerTest, ADragMovesItsFingersEvenlyFromTheirStartsToTheirEnds) {
  // The path of each finger as time and position, by finger id. Recording starts with the Began
  // phase, so a touch left over from an earlier play, whose start was not seen here, is passed
  // over.
  std::map<int, std::vector<std::pair<double, engine::Vector2>>> seen;
  onFrame = [&] {
    for (const engine::Touch& touch : engine->input().touches())
      if (touch.phase == engine::TouchPhase::Began || seen.contains(touch.fingerId))
        seen[touch.fingerId].emplace_back(engine->time().time(), touch.position);
  };
  const std::vector<engine::Vector2> ends{{90, 30}, {60, 110}, {120, 130}};
  // The expected start and end of each finger in script order; finger ids are used as indices into
  // it, so they must count from 0.
  const auto strokes = [&](bool two) {
    std::vector<std::pair<engine::Vector2, engine::Vector2>> made{{{30, 30}, ends[0]}};
    if (two) made = {{{20, 80}, ends[1]}, {{80, 100}, ends[2]}};
    return made;
  };
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two fingers" : "one finger");
    // The engine is shared by both rounds, so the paths of the first must not mix with those of
    // the second.
    seen.clear();
    const std::string step =
        two ? R"({"do": "drag", "fingers": [[[20, 80], [60, 110]], [[80, 100], [120, 130]]], "seconds": 0.5})"
            : R"({"do": "drag", "from": [30, 30], "to": [90, 30], "seconds": 0.5})";
    EXPECT_EQ(Play(step), "");
    ASSERT_EQ(seen.size(), two ? 2u : 1u);
    for (const auto& [finger, path] : seen) {
      const auto [from, to] = strokes(two)[static_cast<std::size_t>(finger)];
      // Half a second at 60 frames a second is 30 frames, so at least that many positions must
      // have been seen.
      ASSERT_GE(path.size(), 30u);
      EXPECT_EQ(path.front().second, from);
      EXPECT_EQ(path.back().second, to);
      // Halfway in time, halfway along.
      const double start = path.front().first;
      // Only the sample taken 0.25 s after the start is compared. The single finger going from
      // (30, 30) to (90, 30) must then be at (60, 30).
      for (const auto& [time, at] : path) {
        if (std::abs(time - start - 0.25) > 1e-6) continue;
        EXPECT_NEAR(at.x, (from.x + to.x) / 2, 1e-3);
        EXPECT_NEAR(at.y, (from.y + to.y) / 2, 1e-3);
      }
      EXPECT_GE(path.back().first - start, 0.5 - 1e-6);
      // Allows up to two frames more than the drag's seconds for the last movement and the
      // release: 0.5 + 2/60, about 0.533 s.
      EXPECT_LE(path.back().first - start, 0.5 + 2.0 / 60 + 1e-6);
    }
    // The released touch is still listed after the drag's last frame; one more Tick clears it.
    engine->Tick(1.0 / 60);
    EXPECT_EQ(engine->input().touchCount(), 0);
  }
}

TEST_F(ScriptPlayerTest, CheckTransformComparesRotationPositionAndWidth) {
  engine::GameObject* button = engine->Find("Button");
  // The first check passes with 30.3 degrees against 30, a difference within the default
  // tolerance, and with a width of exactly 80, so the upper bound belongs to the range.
  button->transform().SetLocalEulerAngles({0, 30, 0});
  button->transform().SetLocalPosition({1, 2, 3});
  EXPECT_EQ(
      Play(
          R"({"do": "check-transform", "object": "Canvas/Button", "rotation": [0, 30.3, 0], "position": [1, 2, 3], "width": [70, 80]})"),
      "");
  // An empty failure means that the step must pass. 32 degrees against 30 is 2 degrees off: too
  // much by default, accepted with a tolerance of 3. "matches": false turns the verdict round, so
  // the last case fails because everything named agrees.
  const struct {
    const char* step;
    const char* failure;
  } cases[] = {
      {R"("rotation": [0, 32, 0])", "the rotation is (0.00, 30.00, 0.00), 2.00 degrees from"},
      {R"("rotation": [0, 32, 0], "tolerance": 3)", ""},
      {R"("position": [1, 2, 3.1])", "the position is (1.0000, 2.0000, 3.0000)"},
      {R"("width": [90, 100])", "the width is 80.00, expected 90 to 100"},
      {R"("width": [90, 100], "matches": false)", ""},
      {R"("position": [1, 2, 3], "matches": false)",
       "the rotation (0.00, 30.00, 0.00) and position (1.0000, 2.0000, 3.0000) match, expected a "
       "difference"},
  };
  for (const auto& c : cases) {
    const std::string failure = Play(
        std::string(R"({"do": "check-transform", "object": "Canvas/Button", )") + c.step + "}");
    if (*c.failure == 0)
      EXPECT_EQ(failure, "") << c.step;
    else
      EXPECT_NE(failure.find(c.failure), std::string::npos) << c.step << ": " << failure;
  }
  // A path that leads nowhere and an object without a rectangle give failures of their own, not a
  // width of 0.
  EXPECT_NE(Play(R"({"do": "check-transform", "object": "Canvas/Label/Nothing", "width": [1, 2]})")
                .find("no object has this path"),
            std::string::npos);
  EXPECT_NE(Play(R"({"do": "check-transform", "object": "Hidden", "width": [1, 2]})")
                .find("the object has no rectangle"),
            std::string::npos);
}

TEST_F(ScriptPlayerTest, TheBackKeyAndWaitsForSceneAndLogLines) {
  // Stands in for an application's reaction to the back key: it logs a line and asks for the other
  // scene, and the script's waits then look for both.
  onFrame = [this] {
    if (engine->input().BackPressed()) {
      platform::Log::Info("back pressed");
      engine->scenes().LoadScene("Other");
    }
  };
  EXPECT_EQ(Play(R"({"do": "key", "key": "back"}
{"do": "wait-log", "contains": "back pressed", "timeout": 1}
{"do": "wait-scene", "scene": "Other", "timeout": 1}
{"do": "check-log", "contains": "back pressed"}
{"do": "check-log", "contains": "never said", "present": false})"),
            "");
}

// "frame" and "time" hold a step back until the run gets there. The wait starts at 1 s and lasts
// 0.5 s, so the script cannot end before 1.5 s.
TEST_F(ScriptPlayerTest, StepsWaitForTheirFrameAndTime) {
  long long tappedAt = -1;
  onFrame = [&] {
    // Keeps only the first frame in which a touch is seen.
    if (engine->input().touchCount() > 0 && tappedAt < 0) tappedAt = engine->time().frameCount();
  };
  EXPECT_EQ(Play(R"({"do": "tap", "at": [1, 1], "frame": 30}
{"do": "wait", "seconds": 0.5, "time": 1})"),
            "");
  // Fed after 30 frames, the touch is there in the 31st.
  EXPECT_EQ(tappedAt, 31);
  // The small margin absorbs the rounding of adding up 1/60 s steps.
  EXPECT_GE(engine->time().time(), 1.5 - 1e-9);
}

TEST_F(ScriptPlayerTest, FailedChecksNameTheStepItsLineAndWhatWasSeen) {
  struct Case {
    std::string script;
    std::string failure;
  };
  const Case cases[] = {
      {R"({"do": "check-active", "object": "Hidden"})",
       "line 1: check-active Hidden: inactive, expected active"},
      {R"({"do": "check-active", "object": "Canvas", "active": false})",
       "line 1: check-active Canvas: active, expected inactive"},
      {R"({"do": "check-active", "object": "Canvas/Nothing"})",
       "line 1: check-active Canvas/Nothing: no object has this path"},
      {"// first\n{\"do\": \"check-text\", \"object\": \"Canvas/Label\", \"equals\": \"Tracking\"}",
       "line 2: check-text Canvas/Label: shows \"Scanning\", expected \"Tracking\""},
      {R"({"do": "check-text", "object": "Canvas", "equals": "x"})",
       "line 1: check-text Canvas: the object has no text"},
      {R"({"do": "check-log", "contains": "unheard"})",
       "line 1: check-log unheard: no such line was logged"},
      {R"({"do": "wait-scene", "scene": "AR", "timeout": 0.5})",
       "line 1: wait-scene AR: still waiting after 0.5 s"},
      {R"({"do": "wait-log", "contains": "found", "timeout": 0.25})",
       "line 1: wait-log found: still waiting after 0.25 s"},
      {R"({"do": "tap", "object": "Hidden"})", "line 1: tap Hidden: the object is inactive"},
      {R"({"do": "key", "key": "menu"})", "line 1: key menu: unknown key"},
      {R"({"do": "camera", "source": "synthetic:page"})",
       "line 1: camera synthetic:page: this run cannot switch the camera"},
      {R"({"do": "screenshot", "file": "a.png"})",
       "line 1: screenshot a.png: no frame is available"},
      {R"({"do": "check-pixel", "at": [1, 1], "color": "#FF0000"})",
       "line 1: check-pixel [1,1]: no frame is available"},
      {R"({"do": "check-video-frame", "object": "Canvas/Nothing"})",
       "line 1: check-video-frame Canvas/Nothing: no object has this path"},
      {R"({"do": "check-video-frame", "object": "Canvas/Label"})",
       "line 1: check-video-frame Canvas/Label: the object has no video player"},
  };
  for (const Case& c : cases) {
    const std::string failure = Play(c.script);
    // Only the beginning is compared, as a failure may go on with further detail.
    EXPECT_TRUE(failure.starts_with(c.failure)) << c.script << "\n" << failure;
  }
}

// The tap would click the button if it ran, so a count of 0 shows that the script stopped at its
// first step.
TEST_F(ScriptPlayerTest, TheStepsAfterAFailedOneDoNotRun) {
  EXPECT_NE(Play(R"({"do": "check-active", "object": "Hidden"}
{"do": "tap", "object": "Canvas/Button"}
{"do": "wait", "frames": 2})"),
            "");
  EXPECT_EQ(clicks, 0);
}

// A frame of 4 x 2 pixels: the bottom row red, the top row blue.
platform::Image TwoRowFrame();

// Hands out the same picture for every frame asked for, one frame after the request, as a
// device read-back does.
class StillFrames : public FrameReader {
 public:
  explicit StillFrames(platform::Image image) : image_(std::move(image)) {}
  bool drawing() const override { return true; }
  void RequestFrame() override { ++requests; }
  // Gives one picture per request: with the counts equal there is nothing outstanding and the
  // result is empty.
  std::optional<platform::Image> TakeFrame() override {
    if (requests == taken) return std::nullopt;
    ++taken;
    return image_;
  }
  // Public so that a test can count how many frames the player asked for.
  int requests = 0;
  int taken = 0;

 private:
  platform::Image image_;
};

platform::Image TwoRowFrame() {
  // Rows are stored from the top down, so row 0 is the blue top row and row 1 the red bottom row.
  // The colour is 250 rather than 255, which leaves a difference of 5 for the tolerance checks.
  platform::Image image{.width = 4, .height = 2};
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t pixel[] = {std::uint8_t(row == 1 ? 250 : 0), 0,
                                    std::uint8_t(row == 0 ? 250 : 0), 255};
      image.rgba.insert(image.rgba.end(), pixel, pixel + 4);
    }
  return image;
}

// Points count from the bottom left and fractions fall into their pixel: [3.5, 1.2] is the last
// column of the upper row, blue. Its 250 is 10 away from 0xF0 = 240, within the default tolerance
// of 16.
TEST_F(ScriptPlayerTest, PixelChecksReadScreenPointsFromTheBottomLeft) {
  StillFrames frames(TwoRowFrame());
  hooks.frames = &frames;
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [0, 0], "color": "#FF0000", "tolerance": 8}
{"do": "check-pixel", "at": [3.5, 1.2], "color": "#0000F0"})"),
            "");
  // The red channel is 255 - 250 = 5 off, one more than the tolerance allows; the next check
  // raises it to 5 and passes.
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [2, 0], "color": "#FF0000", "tolerance": 4})"),
            "line 1: check-pixel [2,0]: the pixel is #FA0000, expected #FF0000 (tolerance 4)");
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [2, 0], "color": "#FF0000", "tolerance": 5})"), "")
      << "a difference of exactly the tolerance matches";
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [1, 1], "color": "#FF0000", "matches": false})"),
            "");
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [1, 0], "color": "#FF0000", "matches": false})"),
            "line 1: check-pixel [1,0]: the pixel is #FA0000, expected anything but #FF0000 "
            "(tolerance 16)");
  // The columns of the frame are 0 to 3, so 4 is the first one outside.
  EXPECT_EQ(Play(R"({"do": "check-pixel", "at": [4, 0], "color": "#FF0000"})"),
            "line 1: check-pixel [4,0]: the point is outside the 4x2 frame");
  // Two checks in the first script and one in each of the five others make seven; the check
  // outside the frame asks for one as well, since the frame's size is needed to judge the point.
  EXPECT_EQ(frames.requests, 7) << "each check reads a frame of its own";
}

TEST_F(ScriptPlayerTest, AFrameThatNeverArrivesFailsTheStep) {
  // Claims to be drawing but never delivers, so the player must give up by itself before Play()
  // runs out of frames.
  class LostReadbacks : public FrameReader {
    bool drawing() const override { return true; }
    void RequestFrame() override {}
    std::optional<platform::Image> TakeFrame() override { return std::nullopt; }
  } frames;
  hooks.frames = &frames;
  EXPECT_EQ(Play(R"({"do": "screenshot", "file": "x.png"})"),
            "line 1: screenshot x.png: the asked-for frame never arrived");
}

TEST_F(ScriptPlayerTest, AScreenshotWritesTheFrameAsPng) {
  testing_support::TemporaryFolder folder;
  StillFrames frames(TwoRowFrame());
  hooks.frames = &frames;
  // The file name in the script is relative and is resolved against this folder.
  hooks.outputFolder = folder.path();
  EXPECT_EQ(Play(R"({"do": "screenshot", "file": "frame.png"})"), "");
  const auto bytes = platform::ReadFileBytes(folder / "frame.png");
  ASSERT_TRUE(bytes);
  const auto decoded = codec.Decode(bytes.Value());
  ASSERT_TRUE(decoded);
  // PNG is lossless, so the decoded picture must be equal in size and in each byte, with the rows
  // in the same order.
  EXPECT_EQ(decoded.Value(), TwoRowFrame());
}

// The scene heard through a listener, with a 660 Hz tone at half of full scale to play.
TEST_F(ScriptPlayerTest, SoundChecksListenToTheMixForTheirSeconds) {
  // The listener is what the mix is heard through; it is added before the first check, which
  // expects silence because no source plays yet.
  engine->CreateGameObject("Ears").AddComponent<engine::AudioListener>();
  const int rate = 48'000;
  // One second of mono sound. 660 is a whole number of periods per second, so the looped clip
  // joins without a click that could disturb the reading.
  auto clip = engine::AudioClip::Create("tone", rate, 1, rate);
  std::vector<float> tone(rate);
  for (int i = 0; i < rate; ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 660 * i / rate));
  ASSERT_TRUE(clip->SetData(tone, 0));
  auto* source = engine->CreateGameObject("Speaker").AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = true;

  EXPECT_EQ(Play(R"({"do": "check-sound", "heard": false})"), "");
  EXPECT_NE(Play(R"({"do": "check-sound"})").find("expected a sound"), std::string::npos);
  source->Play();
  EXPECT_EQ(Play(R"({"do": "check-sound", "frequency": 660, "seconds": 0.25})"), "");
  // "frequency" asks for the tone that the mix is heard at, so 440 fails and the failure names the
  // 660 Hz found.
  const std::string wrongTone = Play(R"({"do": "check-sound", "frequency": 440})");
  EXPECT_NE(wrongTone.find("at 660 Hz, expected 440 Hz"), std::string::npos) << wrongTone;
  EXPECT_NE(Play(R"({"do": "check-sound", "heard": false})").find("expected silence"),
            std::string::npos);
  // A tone is found among others: 660 Hz with 440 Hz, each at its own amplitude.
  EXPECT_EQ(Play(R"({"do": "check-sound", "tone": 660})"), "");
  // "tone" asks whether one given frequency is present, whatever else sounds. With only 660 Hz
  // playing, 440 must be reported as missing, and the same check with "heard": false passes.
  EXPECT_NE(Play(R"({"do": "check-sound", "tone": 440})").find("expected it"), std::string::npos);
  EXPECT_EQ(Play(R"({"do": "check-sound", "tone": 440, "heard": false})"), "");
  auto* second = engine->CreateGameObject("Second").AddComponent<engine::AudioSource>();
  auto low = engine::AudioClip::Create("low", rate, 1, rate);
  // A quieter tone at 0.2 of full scale, added while the first one at 0.5 keeps playing, so 440
  // has to be found beside a louder neighbour.
  for (int i = 0; i < rate; ++i)
    tone[i] = 0.2f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / rate));
  ASSERT_TRUE(low->SetData(tone, 0));
  second->clip = low;
  second->loop = true;
  second->Play();
  EXPECT_EQ(Play(R"({"do": "check-sound", "tone": 440})"), "");
  EXPECT_NE(Play(R"({"do": "check-sound", "tone": 440, "heard": false})").find("expected none"),
            std::string::npos);
  // Tests the measuring function without the engine: the buffer now holds only the 440 Hz sine,
  // whose amplitude must come out as 0.2.
  EXPECT_NEAR(ToneAmplitude(std::vector<float>(tone.begin(), tone.end()), 1, rate, 440), 0.2, 0.01);
}

}  // namespace
}  // namespace app
