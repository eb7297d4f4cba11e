/*
 * Checks how a capture mode is chosen from a device's formats, sizes and rates, and what is said
 * when the device gives another one. ChooseVideoMode runs mostly on one shared list, kModes, with
 * size and rate each optional. ModeShortfall compares the wanted mode with the received one and
 * answers an empty string when there is nothing to report.
 */
#include "backends/camera/video_mode_choice.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// What a common webcam lists: raw pictures up to 640x480 at 30, compressed ones up to 1280x720.
const std::vector<VideoDeviceMode> kModes = {
    {"YUYV", 640, 480, {30, 15}},
    {"YUYV", 1280, 720, {10}},
    {"MJPG", 1280, 720, {30, 15}},
    {"MJPG", 320, 240, {30}},
};

TEST(VideoModeChoice, TakesTheNearestListedSizeThenRate) {
  struct Case {
    const char* name;
    std::optional<int> width, height;
    std::optional<double> fps;
    VideoMode chosen;
  };
  // At 1280x720 only YUYV lists 10 fps, so the rate decides the format. A rate of 25 is 5 away
  // from 30 but 10 away from 15, so 30 wins.
  const Case cases[] = {
      {"listed exactly", 1280, 720, 30, {1280, 720, 30, "MJPG"}},
      {"the rate picks the format", 1280, 720, 10, {1280, 720, 10, "YUYV"}},
      {"an unlisted size", 1920, 1080, 30, {1280, 720, 30, "MJPG"}},
      {"an unlisted rate", 640, 480, 25, {640, 480, 30, "YUYV"}},
      {"only a rate: the largest size", std::nullopt, std::nullopt, 15, {1280, 720, 15, "MJPG"}},
      {"only a size: the fastest rate", 640, 480, std::nullopt, {640, 480, 30, "YUYV"}},
      {"a small size", 300, 200, 60, {320, 240, 30, "MJPG"}},
  };
  for (const Case& c : cases) {
    const std::optional<VideoMode> chosen = ChooseVideoMode(kModes, c.width, c.height, c.fps);
    ASSERT_TRUE(chosen) << c.name;
    EXPECT_EQ(*chosen, c.chosen) << c.name << ": " << DescribeVideoMode(*chosen);
  }
  // An empty list gives no mode; a mode without rates can still be chosen and carries the rate 0.
  EXPECT_FALSE(ChooseVideoMode({}, 640, 480, 30));
  const std::optional<VideoMode> noRates = ChooseVideoMode({{"GREY", 752, 480, {}}}, 640, 480, 30);
  ASSERT_TRUE(noRates);
  EXPECT_EQ(*noRates, (VideoMode{752, 480, 0, "GREY"}));
}

TEST(VideoModeChoice, SaysWhatTheDeviceGaveWhenItIsNotWhatWasAsked) {
  struct Case {
    VideoMode wanted, got;
    std::string said;
  };
  // A 0 in the wanted mode is no wish: 0x0 at 60 fps is reported with the received 640x480 filled
  // in.
  const Case cases[] = {
      {{1280, 720, 30, {}}, {1280, 720, 30, {}}, ""},
      {{1280, 720, 30, {}}, {1280, 720, 29.97, {}}, ""},
      {{0, 0, 0, {}}, {640, 480, 30, {}}, ""},
      {{1920, 1080, 30, {}},
       {1280, 720, 30, {}},
       "asked for 1920x1080 at 30 fps, the device gives 1280x720 at 30 fps"},
      {{0, 0, 60, {}},
       {640, 480, 30, {}},
       "asked for 640x480 at 60 fps, the device gives 640x480 at 30 fps"},
      {{640, 480, 0, {}}, {320, 240, 0, {}}, "asked for 640x480, the device gives 320x240"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModeShortfall(c.wanted, c.got), c.said) << DescribeVideoMode(c.got);
}

}  // namespace
}  // namespace platform
