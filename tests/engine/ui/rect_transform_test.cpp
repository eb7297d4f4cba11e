/*
 * Pins down how a rectangle element is placed: its anchors pick points in the parent's rectangle,
 * its size is the anchor span plus the size delta, and its pivot sits at the anchored position
 * measured from those anchors. The fixture builds a sized parent with one child, and the tests set
 * the child's layout values, then read back the local position, local rectangle or world corners.
 * Further tests change the parent or the transform instead and check that the two views stay in
 * step. The last test builds its own hierarchy, because its root must start without a rectangle.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/transform.h"
#include "engine/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Rect;
using engine::RectAxis;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A 400 x 200 parent centred on the origin: its rectangle spans (-200, -100) to (200, 100).
class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() {
    // The parent keeps its default anchors and pivot, and nothing lies above it, so its size delta
    // is its whole size.
    parentObject.AddComponent<RectTransform>()->SetSizeDelta({400.f, 200.f});
    child.transform().SetParent(&parentObject.transform(), false);
    rect = child.AddComponent<RectTransform>();
  }

  // Must stay declared before the two references: members initialise in declaration order, and
  // both initialisers call into the engine.
  Engine engine;
  GameObject& parentObject = engine.CreateGameObject("parent");
  GameObject& child = engine.CreateGameObject("child");
  RectTransform* rect = nullptr;
};

// One row of inputs and expected results. The local position is the pivot's place relative to the
// parent's centre, while the rectangle (x, y, width, height) is relative to the child's own pivot,
// so a pivot of (0, 0) always gives a rectangle starting at (0, 0).
struct PlacementCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 localPosition;
  Rect rect;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const PlacementCase& c) { return out << c.name; }

class RectPlacement : public RectTransformTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, PivotAndRectFollowAnchorsAndPivot) {
  const PlacementCase& c = GetParam();
  rect->SetAnchorMin(c.anchorMin);
  rect->SetAnchorMax(c.anchorMax);
  rect->SetPivot(c.pivot);
  rect->SetSizeDelta(c.sizeDelta);
  // Set last, so it is applied against the final anchors, pivot and size; the last check below
  // then confirms that it reads back unchanged.
  rect->SetAnchoredPosition(c.anchoredPosition);

  EXPECT_EQ(Vector2(child.transform().localPosition()), c.localPosition);
  EXPECT_EQ(rect->rect(), c.rect);
  EXPECT_EQ(rect->anchoredPosition(), c.anchoredPosition);
}

// The point the anchored position counts from lies between the anchors in the proportion given by
// the pivot. For the left half, the anchors span x from -200 to 0 and a pivot of 1 picks 0, so -10
// gives x = -10. The width is 200 + 0, and the rectangle starts 1 x 200 to the left of the pivot,
// at -200.
INSTANTIATE_TEST_SUITE_P(Ui, RectPlacement,
                         ::testing::Values(PlacementCase{"centre_default",
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {100, 50},
                                                         {0, 0},
                                                         {-50, -25, 100, 50}},
                                           PlacementCase{"lower_left_corner",
                                                         {0, 0},
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 20},
                                                         {50, 60},
                                                         {-190, -80},
                                                         {0, 0, 50, 60}},
                                           PlacementCase{"upper_right_corner",
                                                         {1, 1},
                                                         {1, 1},
                                                         {1, 1},
                                                         {-5, -5},
                                                         {30, 30},
                                                         {195, 95},
                                                         {-30, -30, 30, 30}},
                                           PlacementCase{"stretch_all_with_margins",
                                                         {0, 0},
                                                         {1, 1},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {-20, -10},
                                                         {0, 0},
                                                         {-190, -95, 380, 190}},
                                           PlacementCase{"stretch_bottom_edge",
                                                         {0, 0},
                                                         {1, 0},
                                                         {.5f, 0},
                                                         {0, 10},
                                                         {0, 40},
                                                         {0, -90},
                                                         {-200, 0, 400, 40}},
                                           PlacementCase{"stretch_left_half_pivot_right",
                                                         {0, 0},
                                                         {.5f, 1},
                                                         {1, .5f},
                                                         {-10, 0},
                                                         {0, 0},
                                                         {-10, 0},
                                                         {-200, -100, 200, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, OffsetsSetTheEdgesRelativeToTheAnchors) {
  // A left-hand column stretched over the parent's height, 95 wide, inset 10 at the bottom.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 1});
  // The minimum offset places the lower left corner relative to the lower left anchor, and the
  // maximum offset places the upper right corner relative to the upper right anchor. A negative
  // maximum therefore pulls the edge inwards.
  rect->SetOffsetMin({5, 10});
  rect->SetOffsetMax({100, -10});

  EXPECT_EQ(rect->offsetMin(), Vector2(5, 10));
  EXPECT_EQ(rect->offsetMax(), Vector2(100, -10));
  // The size delta is the maximum offset minus the minimum: 100 - 5 = 95 and -10 - 10 = -20.
  // Across, the anchors coincide, so 95 is the width itself; upwards they span 200, which leaves
  // 180.
  EXPECT_EQ(rect->sizeDelta(), Vector2(95, -20));
  EXPECT_EQ(rect->rect().size(), Vector2(95, 180));
  const auto corners = rect->GetWorldCorners();
  // Left is -200 + 5 and bottom is -100 + 10, counted from the parent's lower left corner.
  EXPECT_EQ(corners[0], Vector3(-195, -90, 0));  // lower left
  EXPECT_EQ(corners[2], Vector3(-100, 90, 0));   // upper right
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForStretching) {
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100.f);
  rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, 300.f);

  // The requested size has the anchor span taken off on each axis: 100 - 400 = -300 and 300 - 200
  // = 100. Setting one axis must leave the other as it was.
  EXPECT_EQ(rect->sizeDelta(), Vector2(-300, 100));
  EXPECT_EQ(rect->rect().size(), Vector2(100, 300));
}

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositionsBelowIt) {
  rect->SetAnchorMin({1, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({1, 0.5f});
  rect->SetSizeDelta({40, 0});
  rect->SetAnchoredPosition({-10, 0});

  // Only the parent changes here; the child's stretched height and its position must follow
  // without another call on the child.
  parentObject.GetComponent<RectTransform>()->SetSizeDelta({600, 100});

  EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, 0));
  EXPECT_EQ(rect->rect().size(), Vector2(40, 100));
  // The parent's right edge moves from 200 to 300, so the pivot on the child's right edge lands at
  // 300 - 10 = 290, where it was at 190 before.
  EXPECT_EQ(Vector2(child.transform().localPosition()), Vector2(290, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  rect->SetAnchoredPosition({10, 10});
  // Writes the position past the rectangle. With the anchors and pivot at their centred defaults,
  // the anchored position equals the local x and y, which makes the expected values easy to read.
  child.transform().SetLocalPosition({-40, 25, 3});

  EXPECT_EQ(rect->anchoredPosition(), Vector2(-40, 25));
  rect->SetAnchoredPosition({1, 2});
  EXPECT_EQ(child.transform().localPosition(), Vector3(1, 2, 3));  // depth is kept
}

TEST_F(RectTransformTest, WorldCornersFollowTheTransformHierarchy) {
  parentObject.transform().SetLocalPosition({1000, 500, 0});
  parentObject.transform().SetLocalScale({2, 2, 1});
  // The parent's scale doubles the 10 x 20 size to 20 x 40 around (1000, 500), giving x from 990
  // to 1010 and y from 480 to 520. The corners run lower left, upper left, upper right, lower
  // right.
  rect->SetSizeDelta({10, 20});

  const auto corners = rect->GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(990, 480, 0));
  EXPECT_EQ(corners[1], Vector3(990, 520, 0));
  EXPECT_EQ(corners[2], Vector3(1010, 520, 0));
  EXPECT_EQ(corners[3], Vector3(1010, 480, 0));
  EXPECT_TRUE(rect->ContainsWorldPoint({1000, 500}));
  EXPECT_FALSE(rect->ContainsWorldPoint({1011, 500}));
}

TEST_F(RectTransformTest, HitTestsFollowRotation) {
  rect->SetSizeDelta({100, 10});
  child.transform().SetLocalEulerAngles({0, 0, 90});  // now 10 wide and 100 tall

  // Half the rotated height is 50, so 45 up is inside, while half the width is only 5, so 45
  // across is outside. A test that ignored the rotation would give both answers the other way
  // round.
  EXPECT_TRUE(rect->ContainsWorldPoint({0, 45}));
  EXPECT_FALSE(rect->ContainsWorldPoint({45, 0}));
}

TEST_F(RectTransformTest, AnElementWithoutARectangleAboveSitsInAZeroSizedParent) {
  RectTransform* top = parentObject.GetComponent<RectTransform>();
  top->SetAnchorMin({0, 0});
  top->SetAnchorMax({1, 1});

  // The anchors are spread fully, but a span of a zero-sized parent adds nothing, so the fixture's
  // size delta of 400 x 200 remains the size.
  EXPECT_EQ(top->rect().size(), Vector2(400, 200));
  EXPECT_EQ(top->parentRectTransform(), nullptr);
}

TEST(RectTransformOf, ARectangleAddedAboveKeepsTheAnchoredPositionsOfChildrenPlacedBefore) {
  // A canvas root given its rectangle only when it wakes, after its children were placed.
  Engine engine;
  GameObject& root = engine.CreateGameObject("root");
  GameObject& corner = engine.CreateGameObject("corner");
  corner.transform().SetParent(&root.transform(), false);
  // The root has no rectangle yet, so this element is first placed against a zero-sized parent.
  RectTransform* placed = corner.AddComponent<RectTransform>();
  placed->SetAnchorMin({0, 0});
  placed->SetAnchorMax({0, 0});
  placed->SetAnchoredPosition({30, 40});
  // A stretched element below, and one placed in it: its rectangle grows with the root's.
  GameObject& layout = engine.CreateGameObject("layout");
  layout.transform().SetParent(&root.transform(), false);
  RectTransform* stretched = layout.AddComponent<RectTransform>();
  stretched->SetAnchorMin({0, 0});
  stretched->SetAnchorMax({1, 1});
  // With no size delta, the stretched rectangle is exactly as large as the root's, so the button's
  // expected position depends on the root's size alone.
  stretched->SetSizeDelta({0, 0});
  GameObject& button = engine.CreateGameObject("button");
  button.transform().SetParent(&layout.transform(), false);
  RectTransform* bottom = button.AddComponent<RectTransform>();
  bottom->SetAnchorMin({0.5f, 0});
  bottom->SetAnchorMax({0.5f, 0});
  bottom->SetAnchoredPosition({0, 80});

  // Adds the missing rectangle to the root. Elements already placed below must keep their anchored
  // positions, both at this moment and when the size changes afterwards.
  RectTransform& added = RectTransform::Of(root);
  EXPECT_EQ(placed->anchoredPosition(), Vector2(30, 40));
  EXPECT_EQ(bottom->anchoredPosition(), Vector2(0, 80));
  added.SetSizeDelta({1080, 1920});
  EXPECT_EQ(placed->anchoredPosition(), Vector2(30, 40));
  // The root's lower left corner is at (-540, -960), and adding (30, 40) gives (-510, -920).
  EXPECT_EQ(Vector2(corner.transform().localPosition()), Vector2(-510, -920));
  // Read in world space because the button sits two levels down: the stretched layout's bottom
  // edge is at -960, and 80 above it is -880.
  EXPECT_EQ(Vector2(button.transform().TransformPoint(Vector3::zero())), Vector2(0, -880));
  // A second call must return the existing component rather than add another.
  EXPECT_EQ(&RectTransform::Of(root), &added);
}

}  // namespace
