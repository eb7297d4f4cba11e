/*
 * Builds window events with two small helpers, feeds them to an engine in batches and reads back
 * the touches that result. Touches are looked at only after a Tick has followed the feeding, so
 * each step is feed, tick, compare.
 */
#include "app/window_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using Kind = platform::WindowEvent::Kind;

platform::WindowEvent Mouse(Kind kind, float x, float y) {
  platform::WindowEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  return event;
}
platform::WindowEvent Key(Kind kind, const char* name) {
  platform::WindowEvent event;
  event.kind = kind;
  event.key = name;
  return event;
}

std::vector<engine::Vector2> Touches(engine::Engine& engine) {
  std::vector<engine::Vector2> at;
  for (const engine::Touch& t : engine.input().touches()) at.push_back(t.position);
  return at;
}

// The left button is one finger; with Shift held it is two, side by side, moving together.
TEST(WindowInputTest, TheMouseIsOneFingerAndWithShiftTwoThatMoveTogether) {
  engine::Engine engine;
  FeedWindowEvents({Mouse(Kind::MouseDown, 100, 200), Mouse(Kind::MouseMove, 150, 200)}, engine);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(Touches(engine), (std::vector<engine::Vector2>{{150, 200}}));
  // A release needs two ticks to clear: after the first the touch is still listed in its Ended
  // phase, as the two-finger half below checks, and after the second it is gone.
  FeedWindowEvents({Mouse(Kind::MouseUp, 150, 200)}, engine);
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(Touches(engine).empty());

  // Shift gets a batch and a tick of its own, so the press that follows depends on the key being
  // remembered from one FeedWindowEvents call to the next.
  FeedWindowEvents({Key(Kind::KeyDown, "LeftShift")}, engine);
  engine.Tick(1.0 / 60);
  FeedWindowEvents({Mouse(Kind::MouseDown, 100, 200), Mouse(Kind::MouseMove, 120, 250)}, engine);
  engine.Tick(1.0 / 60);
  const std::vector<engine::Vector2> two{{120, 250}, {120 + kSecondFingerOffset, 250}};
  EXPECT_EQ(Touches(engine), two);
  FeedWindowEvents({Mouse(Kind::MouseUp, 120, 250)}, engine);
  engine.Tick(1.0 / 60);
  for (const engine::Touch& t : engine.input().touches())
    EXPECT_EQ(t.phase, engine::TouchPhase::Ended);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(Touches(engine).empty());
}

}  // namespace
}  // namespace app
