/*
 * Checks the frame arithmetic that tells whether a shown video frame fits where the player was,
 * for clips that loop and, with a loop of 0, for ones that do not.
 */
#include "app/script/video_frame_window.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// With asked 98, now 1 and a loop of 100, the window runs from 96 through the wrap to 3, so 0 and
// 3 pass and 4 fails.
TEST(VideoFrameWindow, AShownFrameMayLieATolerancePastEitherEndAcrossALoop) {
  struct Case {
    const char* what;
    long long shown, asked, now, loop;
    bool near;
  };
  // A tolerance of 2 frames; the player was at `asked` when the frame was asked for and is at
  // `now` when it arrived.
  const Case cases[] = {
      {"the asked frame", 10, 10, 12, 0, true},
      {"the tolerance before the asked frame", 8, 10, 12, 0, true},
      {"one more before", 7, 10, 12, 0, false},
      {"the tolerance past the player's frame now", 14, 10, 12, 0, true},
      {"one more past", 15, 10, 12, 0, false},
      {"looping: the tolerance before, across the end", 98, 0, 3, 100, true},
      {"looping: one more before, across the end", 97, 0, 3, 100, false},
      {"looping: between asked and now across the wrap", 0, 98, 1, 100, true},
      {"looping: the tolerance past now, after the wrap", 3, 98, 1, 100, true},
      {"looping: one more past now", 4, 98, 1, 100, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownNearPlayer(c.shown, c.asked, c.now, 2, c.loop), c.near) << c.what;
}

// Without a loop the count is signed; with one it wraps forward, so 5 to 95 in 100 gives 90, not
// -10.
TEST(VideoFrameWindow, FramesAreCountedForwardAcrossTheLoop) {
  EXPECT_EQ(FramesFrom(10, 25, 0), 15);
  EXPECT_EQ(FramesFrom(25, 10, 0), -15);
  EXPECT_EQ(FramesFrom(95, 5, 100), 10);
  EXPECT_EQ(FramesFrom(5, 95, 100), 90);
}

}  // namespace
}  // namespace app
