/*
 * Checks which orientation and width the screen reports after the device is turned. A row sets a
 * 1080 x 1920 resolution, the landscape-left permission, the requested orientation and last the
 * device orientation, then reads both results back. Showing a landscape swaps the sides, so the
 * width is 1920 there and stays 1080 in portrait.
 */
#include "engine/screen/screen.h"

#include <gtest/gtest.h>

namespace {

using engine::DeviceOrientation;
using engine::Screen;
using engine::ScreenOrientation;

struct TurnCase {
  const char* name;
  ScreenOrientation requested;
  bool allowLandscapeLeft;
  DeviceOrientation device;
  ScreenOrientation shown;
  // Tells a real turn from a mere change of label: when a landscape is shown, the width must
  // become 1920 as well.
  int width;
};

class ScreenTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ScreenTurns, FollowsTheDeviceOnlyWhereAllowed) {
  const auto& c = GetParam();
  Screen screen;
  screen.SetResolution(1080, 1920);
  screen.autorotateToLandscapeLeft = c.allowLandscapeLeft;
  screen.SetOrientation(c.requested);
  screen.SetDeviceOrientation(c.device);
  EXPECT_EQ(screen.orientation(), c.shown);
  EXPECT_EQ(screen.width(), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenTurns,
    ::testing::Values(
        TurnCase{"auto_rotation_turns", ScreenOrientation::AutoRotation, true,
                 DeviceOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft, 1920},
        TurnCase{"disallowed_orientation_stays", ScreenOrientation::AutoRotation, false,
                 DeviceOrientation::LandscapeLeft, ScreenOrientation::Portrait, 1080},
        TurnCase{"face_up_keeps_the_last_one", ScreenOrientation::AutoRotation, true,
                 DeviceOrientation::FaceUp, ScreenOrientation::Portrait, 1080},
        TurnCase{"fixed_orientation_ignores_the_device", ScreenOrientation::LandscapeRight, true,
                 DeviceOrientation::Portrait, ScreenOrientation::LandscapeRight, 1920}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
