/*
 * Checks the stars and the worded reasons given to pictures of known quality. Every picture is
 * made in code, turned into features and then rated, so no image files are needed.
 */
#include "backends/tracking/target_rating.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "support/tracking_sequences.h"

namespace platform {
namespace {

// Looks for part of a reason, so neither the full wording nor the order of the reasons matters.
bool Mentions(const TargetRating& rating, const std::string& words) {
  for (const std::string& reason : rating.reasons)
    if (reason.find(words) != std::string::npos) return true;
  return false;
}

// A tiled floor: the same motif over and over.
cv::Mat Tiles() {
  cv::Mat tiles(560, 420, CV_8UC3, cv::Scalar(235, 235, 235));
  // 560 / 70 gives 8 rows and 420 / 70 gives 6 columns, so 48 whole tiles fit and none is cut off
  // at an edge.
  for (int y = 0; y < tiles.rows; y += 70)
    for (int x = 0; x < tiles.cols; x += 70) {
      cv::rectangle(tiles, {x + 10, y + 10}, {x + 45, y + 45}, cv::Scalar(30, 30, 30), cv::FILLED);
      cv::circle(tiles, {x + 55, y + 55}, 8, cv::Scalar(90, 90, 90), cv::FILLED, cv::LINE_AA);
    }
  return tiles;
}

TEST(TargetRating, RanksABlankARepetitiveAndARichPictureInThatOrder) {
  const TargetRating blank =
      RateTarget(TargetFeatures::Compute(cv::Mat(560, 420, CV_8UC3, cv::Scalar(200, 200, 200))));
  const TargetRating repetitive = RateTarget(TargetFeatures::Compute(Tiles()));
  const TargetRating rich = RateTarget(TargetFeatures::Compute(GeneratedPicture(3)));
  EXPECT_EQ(blank.stars, 0);
  EXPECT_TRUE(Mentions(blank, "too few features"));
  EXPECT_TRUE(Mentions(blank, "low contrast"));
  EXPECT_GT(repetitive.stars, blank.stars);
  EXPECT_TRUE(Mentions(repetitive, "repeated patterns")) << repetitive.repeated;
  // Together with the checks around it, this puts the tiles strictly between 0 and 5 stars.
  EXPECT_GT(rich.stars, repetitive.stars);
  EXPECT_EQ(rich.stars, 5);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(rich.reasons.empty()) << rich.reasons.front();
}

TEST(TargetRating, APictureWithItsDetailInOneCornerIsBunched) {
  cv::Mat corner(560, 420, CV_8UC3, cv::Scalar(40, 40, 40));
  // The detail fills 140 by 140 of 420 by 560 pixels, one twelfth of the area. Size and type must
  // match the region, or copyTo would allocate a new image instead of writing into the corner.
  GeneratedPicture(5, 140, 140).copyTo(corner(cv::Rect(0, 0, 140, 140)));
  const TargetRating rating = RateTarget(TargetFeatures::Compute(corner));
  EXPECT_TRUE(Mentions(rating, "bunched in one area")) << rating.coverage;
  EXPECT_LT(rating.stars, 5);
}

}  // namespace
}  // namespace platform
