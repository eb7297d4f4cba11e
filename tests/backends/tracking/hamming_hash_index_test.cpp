/*
 * Checks the approximate nearest-neighbour search over 32-byte binary descriptors against
 * distances counted bit by bit. A fixed random seed makes the 2000 rows and the altered queries
 * repeatable. The search may miss a row, so the test asks for a hit rate, but a distance it does
 * report must be exact.
 */
#include "backends/tracking/hamming_hash_index.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

namespace platform {
namespace {

int TrueDistance(const cv::Mat& a, const cv::Mat& b) {
  int d = 0;
  for (int i = 0; i < a.cols; ++i)
    d += std::bitset<8>(a.at<std::uint8_t>(i) ^ b.at<std::uint8_t>(i)).count();
  return d;
}

TEST(HammingHashIndex, FindsNearDescriptorsWithTheirTrueDistances) {
  std::mt19937 random(3);
  cv::Mat rows(2000, 32, CV_8U);
  for (int r = 0; r < rows.rows; ++r)
    for (int c = 0; c < 32; ++c) rows.at<std::uint8_t>(r, c) = static_cast<std::uint8_t>(random());
  // Row 1 is row 0 with three bits flipped: the second neighbour of a query equal to row 0.
  rows.row(0).copyTo(rows.row(1));
  // Bit 77 is bit 5 of byte 9 (9 * 8 + 5 = 77). Three different bits give a distance of exactly 3.
  for (int bit : {5, 77, 200}) rows.at<std::uint8_t>(1, bit / 8) ^= 1 << (bit % 8);
  const HammingHashIndex index(rows, 8, 12);

  const auto exact = index.Nearest(rows.ptr(0));
  EXPECT_EQ(exact.best, 0);
  EXPECT_EQ(exact.bestDistance, 0);
  EXPECT_EQ(exact.second, 1) << "a row met in several tables is counted once";
  EXPECT_EQ(exact.secondDistance, 3);

  // Queries a few bits from a row find it in most cases, and every reported distance is true.
  int found = 0;
  for (int r = 2; r < 202; ++r) {
    cv::Mat query = rows.row(r).clone();
    // The same bit can be drawn twice and flip back, so a query is at most six bits from its row.
    for (int k = 0; k < 6; ++k) {
      const int bit = static_cast<int>(random() % 256);
      query.at<std::uint8_t>(bit / 8) ^= 1 << (bit % 8);
    }
    const auto near = index.Nearest(query.ptr());
    found += near.best == r;
    // best is used as a row number below, so a query without any neighbour must stop the test
    // here.
    ASSERT_GE(near.best, 0);
    EXPECT_EQ(near.bestDistance, TrueDistance(query, rows.row(near.best)));
    if (near.second >= 0) {
      EXPECT_NE(near.second, near.best);
      EXPECT_LE(near.bestDistance, near.secondDistance);
      EXPECT_EQ(near.secondDistance, TrueDistance(query, rows.row(near.second)));
    }
  }
  EXPECT_GE(found, 180);
}

TEST(HammingHashIndex, AnEmptyIndexFindsNothing) {
  const HammingHashIndex index(cv::Mat(0, 32, CV_8U), 8, 12);
  EXPECT_TRUE(index.empty());
  std::uint8_t query[32] = {};
  EXPECT_EQ(index.Nearest(query).best, -1);
  EXPECT_EQ(HammingHashIndex().Nearest(query).best, -1);
}

}  // namespace
}  // namespace platform
