/*
 * Checks the text form of a camera choice: a source, optionally followed by '?' and options joined
 * with '&'. One table holds specs that parse, with the source and values expected, the other specs
 * that must fail, with a piece of the message. Both tests pass each row through ParseCameraSpec
 * and print the row's spec when something differs.
 */
#include "backends/camera/camera_spec.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CameraSpec, TakesTheOptionsOffTheSource) {
  struct Case {
    std::string spec, source;
    int width, height;
    double fps;
    bool front;
  };
  const Case cases[] = {
      {"webcam", "webcam", 0, 0, 0, false},
      {"webcam:/dev/video2?size=1280x720&fps=30", "webcam:/dev/video2", 1280, 720, 30, false},
      {"webcam?fps=7.5&front", "webcam", 0, 0, 7.5, true},
      {"images:/tmp/views?front", "images:/tmp/views", 0, 0, 0, true},
      {"synthetic:scene.json", "synthetic:scene.json", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCameraSpec(c.spec);
    ASSERT_TRUE(parsed) << c.spec << ": " << parsed.Error();
    EXPECT_EQ(parsed.Value().source, c.source) << c.spec;
    // An option left out reads as 0 here, so a 0 in the table cannot tell an unset size or rate
    // from one set to 0.
    EXPECT_EQ(parsed.Value().width.value_or(0), c.width) << c.spec;
    EXPECT_EQ(parsed.Value().height.value_or(0), c.height) << c.spec;
    EXPECT_EQ(parsed.Value().fps.value_or(0), c.fps) << c.spec;
    EXPECT_EQ(parsed.Value().front, c.front) << c.spec;
  }
}

TEST(CameraSpec, AWrongOptionIsAnErrorNamingIt) {
  struct Case {
    std::string spec, error;
  };
  const Case cases[] = {
      {"webcam?size=1280", "size '1280' is not WIDTHxHEIGHT"},
      {"webcam?size=0x720", "size '0x720' is not WIDTHxHEIGHT"},
      {"webcam?size=1280x720px", "is not WIDTHxHEIGHT"},
      {"webcam?fps=fast", "fps 'fast' is not a positive rate"},
      {"webcam?fps=-5", "is not a positive rate"},
      {"webcam?zoom=2", "unknown option 'zoom=2' (size=WxH, fps=N, front)"},
      {"webcam?front=yes", "unknown option 'front=yes'"},
      {"file:clip.mp4?fps=30", "only a webcam is asked for a size and rate"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCameraSpec(c.spec);
    ASSERT_FALSE(parsed) << c.spec;
    // The message has to begin with the whole spec, while the table's text may stand anywhere in
    // it, so some rows give only its tail.
    EXPECT_EQ(parsed.Error().find("camera " + c.spec + ": "), 0u) << parsed.Error();
    EXPECT_NE(parsed.Error().find(c.error), std::string::npos) << parsed.Error();
  }
}

}  // namespace
}  // namespace platform
