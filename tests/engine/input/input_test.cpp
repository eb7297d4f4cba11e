/*
 * Drives engine::Input by feeding it key, mouse and touch changes and stepping the frames by hand.
 * Queries see a fed change only after the next BeginFrame, so the tests keep to the order feed,
 * step, query. Down, up and movement states last for a single frame.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

TEST(Input, KeyDownAndUpLastOneFrame) {
  Input input;
  input.PressKey(KeyCode::Escape);
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));  // fed changes wait for the next frame
  input.BeginFrame(0.1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  input.BeginFrame(0.1);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  // Going back is tied to the release of Escape, so holding the key does not report it.
  EXPECT_FALSE(input.BackPressed());
  input.ReleaseKey(KeyCode::Escape);
  input.BeginFrame(0.1);
  EXPECT_TRUE(input.BackPressed());
  input.BeginFrame(0.1);
  EXPECT_FALSE(input.BackPressed());
}

TEST(Input, TappedKeyIsDownOneFrameAndUpTheNext) {
  Input input;
  // Press and release are fed together but spread over two frames; otherwise a quick tap could
  // pass without its down state being seen.
  input.TapKey(KeyCode::Space);
  input.BeginFrame(0.1);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  input.BeginFrame(0.1);
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  EXPECT_FALSE(input.GetButton("Jump"));
}

TEST(Input, AxesFollowKeysAndMouseMovement) {
  Input input;
  input.PressKey(KeyCode::D);
  input.PressKey(KeyCode::DownArrow);
  input.MoveMouse({100, 0});
  input.BeginFrame(0.1);
  input.MoveMouse({130, 0});
  input.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1.f);
  // The axis reads the change between frames, 130 - 100 = 30, which gives 3 here.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.f);
  // D is still held, so the two directions cancel out.
  input.PressKey(KeyCode::A);
  input.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.f);
  EXPECT_FLOAT_EQ(input.GetAxis("No such axis"), 0.f);
}

TEST(Input, TouchesGoThroughTheirPhases) {
  Input input;
  // 7 is the caller's id for the touch, while GetTouch takes an index from 0.
  input.BeginTouch(7, {10, 20});
  input.BeginFrame(0.1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.BeginFrame(0.1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.MoveTouch(7, {15, 20});
  input.BeginFrame(0.1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 5.f);
  input.EndTouch(7);
  input.BeginFrame(0.1);
  // An ended touch stays listed for one more frame, so that its Ended phase can be read.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame(0.1);
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
