#include "app/pace_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Frames at `fps` for `seconds` of wall time from `start`; the warnings the watch gave.
std::vector<std::string> Play(PaceWatch& watch, double& clock, double fps, double seconds) {
  std::vector<std::string> warnings;
  const double end = clock + seconds;
  for (; clock < end; clock += 1.0 / fps)
    if (auto warning = watch.Frame(clock)) warnings.push_back(*warning);
  return warnings;
}

TEST(PaceWatch, WarnsOnceWithTheRateWhenFramesFallBehindForAWhile) {
  PaceWatch watch(60);
  double clock = 0;
  EXPECT_TRUE(Play(watch, clock, 60, 12).empty()) << "keeping up";
  EXPECT_TRUE(Play(watch, clock, 57, 6).empty()) << "a little slow is no matter";
  // A stall of one second is not yet falling behind.
  clock += 1;
  EXPECT_TRUE(Play(watch, clock, 60, 9).empty()) << "one stall";
  const std::vector<std::string> slow = Play(watch, clock, 40, 16);
  ASSERT_EQ(slow.size(), 1u) << "once while it stays behind";
  EXPECT_NE(slow[0].find("cannot keep 60 frames a second in real time: it drew 40.0 a second"),
            std::string::npos)
      << slow[0];
  EXPECT_TRUE(Play(watch, clock, 60, 12).empty()) << "caught up";
  EXPECT_EQ(Play(watch, clock, 20, 16).size(), 1u) << "behind again";
}

}  // namespace
}  // namespace app
