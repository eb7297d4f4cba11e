/*
 * Checks the edge rules of Rect, which is stored as a minimum corner plus a size. The minimum
 * edges belong to the rectangle and the maximum edges do not, so rectangles that merely touch
 * share nothing.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// x in [10, 30), y in [20, 60).
constexpr Rect kRect{10, 20, 20, 40};

struct ContainsCase {
  Vector2 point;
  bool inside;
};

TEST(RectTest, ContainsIncludesMinimumEdgesAndExcludesMaximumEdges) {
  const ContainsCase cases[] = {
      {{15, 30}, true},  {{10, 20}, true},    {{10, 59.9f}, true},  {{30, 30}, false},
      {{15, 60}, false}, {{9.9f, 30}, false}, {{15, 19.9f}, false},
  };
  // On the top edge, y = 59.9 is inside and y = 60 is outside.
  for (const auto& c : cases) EXPECT_EQ(kRect.Contains(c.point), c.inside) << c.point;
}

struct OverlapCase {
  const char* name;
  Rect other;
  bool overlaps;
};

TEST(RectTest, OverlapsNeedsSharedAreaNotJustAnEdge) {
  const OverlapCase cases[] = {
      {"crossing", {25, 50, 20, 20}, true},         {"inside", {12, 22, 2, 2}, true},
      {"enclosing", {0, 0, 100, 100}, true},        {"touching right edge", {30, 20, 5, 5}, false},
      {"touching top edge", {10, 60, 5, 5}, false}, {"apart", {100, 100, 1, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kRect.Overlaps(c.other), c.overlaps) << c.name;
    // Overlap must not depend on which rectangle is asked, so each pair is tried both ways.
    EXPECT_EQ(c.other.Overlaps(kRect), c.overlaps) << c.name << " (reversed)";
  }
}

TEST(RectTest, MinMaxRectAndAccessorsDescribeTheSameRectangle) {
  // The last two arguments are the maximum corner, not a size: the width is 4 - (-2) = 6 and the
  // height 9 - 1 = 8.
  const Rect r = Rect::MinMaxRect(-2, 1, 4, 9);
  EXPECT_EQ(r, (Rect{-2, 1, 6, 8}));
  EXPECT_FLOAT_EQ(r.xMax(), 4);
  EXPECT_FLOAT_EQ(r.yMax(), 9);
  EXPECT_EQ(r.center(), Vector2(1, 5));
  EXPECT_EQ(r.size(), Vector2(6, 8));
}

}  // namespace
}  // namespace engine
