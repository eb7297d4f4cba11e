/*
 * Checks quarter turns of a rectangle's anchors inside a 400 x 800 parent. The presets turn by a
 * table, while positions and edge offsets turn as vectors: clockwise (x, y) becomes (y, -x),
 * counterclockwise (-y, x). Each test anchors the one child element, sets its offsets, turns it
 * and compares anchors and numbers exactly.
 */
#include "orientation/anchor_presets.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Vector2;
using Tolt::AnchorPreset;
using Tolt::AnchorPresets;

class AnchorPresetsTest : public ::testing::Test {
 protected:
  AnchorPresetsTest() {
    engine::GameObject& parent = engine.CreateGameObject("Canvas");
    engine::RectTransform::Of(parent).SetSizeDelta({400, 800});
    engine::GameObject& child = engine.CreateGameObject("Element");
    child.transform().SetParent(&parent.transform(), false);
    rect = &engine::RectTransform::Of(child);
  }
  // Both lookups return a result that may hold an error, so this takes only presets of the
  // enumeration.
  void Anchor(AnchorPreset preset) {
    rect->SetAnchorMin(AnchorPresets::AnchorMinPreset(preset).Value());
    rect->SetAnchorMax(AnchorPresets::AnchorMaxPreset(preset).Value());
  }
  void ExpectAnchoredAt(AnchorPreset preset) const {
    EXPECT_EQ(rect->anchorMin(), AnchorPresets::AnchorMinPreset(preset).Value());
    EXPECT_EQ(rect->anchorMax(), AnchorPresets::AnchorMaxPreset(preset).Value());
  }

  engine::Engine engine;
  engine::RectTransform* rect = nullptr;
};

// The preset at the start and the ones expected after one clockwise and one counterclockwise turn.
struct TurnCase {
  AnchorPreset from, cw, ccw;
};

TEST_F(AnchorPresetsTest, EveryPresetTurnsToItsCounterpartAndBack) {
  using P = AnchorPreset;
  const TurnCase cases[] = {
      {P::UpperLeft, P::UpperRight, P::LowerLeft},
      {P::UpperCenter, P::MiddleRight, P::MiddleLeft},
      {P::UpperRight, P::LowerRight, P::UpperLeft},
      {P::MiddleLeft, P::UpperCenter, P::LowerCenter},
      {P::MiddleCenter, P::MiddleCenter, P::MiddleCenter},
      {P::MiddleRight, P::LowerCenter, P::UpperCenter},
      {P::LowerLeft, P::UpperLeft, P::LowerRight},
      {P::LowerCenter, P::MiddleLeft, P::MiddleRight},
      {P::LowerRight, P::LowerLeft, P::UpperRight},
      {P::VertStretchLeft, P::HorStretchTop, P::HorStretchBottom},
      {P::VertStretchRight, P::HorStretchBottom, P::HorStretchTop},
      {P::VertStretchCenter, P::HorStretchCenter, P::HorStretchCenter},
      {P::HorStretchTop, P::VertStretchRight, P::VertStretchLeft},
      {P::HorStretchCenter, P::VertStretchCenter, P::VertStretchCenter},
      {P::HorStretchBottom, P::VertStretchLeft, P::VertStretchRight},
      {P::StretchAll, P::StretchAll, P::StretchAll},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    Anchor(c.from);
    // Set after the anchors, because position and size are measured from them; this also clears
    // what the previous case left.
    rect->SetAnchoredPosition({12, -7});
    rect->SetSizeDelta({30, 40});
    const Vector2 offsetMin = rect->offsetMin();
    const Vector2 offsetMax = rect->offsetMax();
    AnchorPresets::RotateRectTransformCW(*rect);
    ExpectAnchoredAt(c.cw);
    // The turn back has to restore the edges as well as the preset. The rectangle is then at its
    // start again, so the next turn tests the other direction.
    AnchorPresets::RotateRectTransformCCW(*rect);
    ExpectAnchoredAt(c.from);
    EXPECT_EQ(rect->offsetMin(), offsetMin);
    EXPECT_EQ(rect->offsetMax(), offsetMax);
    AnchorPresets::RotateRectTransformCCW(*rect);
    ExpectAnchoredAt(c.ccw);
  }
}

TEST_F(AnchorPresetsTest, APointAnchorTurnsItsPositionAndKeepsItsSize) {
  Anchor(AnchorPreset::UpperLeft);
  rect->SetSizeDelta({50, 20});
  rect->SetAnchoredPosition({20, -30});
  AnchorPresets::RotateRectTransformCW(*rect);
  ExpectAnchoredAt(AnchorPreset::UpperRight);
  // (20, -30) turns clockwise into (-30, -20). The size stays 50 x 20: width and height are not
  // exchanged for a point anchor.
  EXPECT_EQ(rect->anchoredPosition(), Vector2(-30, -20));
  EXPECT_EQ(rect->sizeDelta(), Vector2(50, 20));

  Anchor(AnchorPreset::MiddleCenter);
  rect->SetAnchoredPosition({10, 0});
  AnchorPresets::RotateRectTransformCW(*rect);
  ExpectAnchoredAt(AnchorPreset::MiddleCenter);
  // The preset turns into itself, yet the position still turns around the centre, from right of it
  // to below it.
  EXPECT_EQ(rect->anchoredPosition(), Vector2(0, -10));
}

TEST_F(AnchorPresetsTest, StretchedAnchorsTurnTheirEdgeOffsets) {
  Anchor(AnchorPreset::VertStretchLeft);
  rect->SetOffsetMin({5, 10});
  rect->SetOffsetMax({100, -10});
  AnchorPresets::RotateRectTransformCW(*rect);
  ExpectAnchoredAt(AnchorPreset::HorStretchTop);
  // Edges change roles in the turn. The new minimum is (old min y, -old max x) = (10, -100) and
  // the new maximum (old max y, -old min x) = (-10, -5); turning each corner alone would mix up
  // minimum and maximum.
  EXPECT_EQ(rect->offsetMin(), Vector2(10, -100));
  EXPECT_EQ(rect->offsetMax(), Vector2(-10, -5));

  Anchor(AnchorPreset::StretchAll);
  rect->SetOffsetMin({5, 10});
  rect->SetOffsetMax({-20, -40});
  AnchorPresets::RotateRectTransformCCW(*rect);
  ExpectAnchoredAt(AnchorPreset::StretchAll);
  // Counterclockwise the minimum is (-old max y, old min x) = (40, 5) and the maximum (-old min y,
  // old max x) = (-10, -20).
  EXPECT_EQ(rect->offsetMin(), Vector2(40, 5));
  EXPECT_EQ(rect->offsetMax(), Vector2(-10, -20));
}

TEST_F(AnchorPresetsTest, FourTurnsOneWayRestoreTheRectangle) {
  Anchor(AnchorPreset::LowerCenter);
  rect->SetAnchoredPosition({3, 44});
  // The position goes (3, 44), (-44, 3), (-3, -44), (44, -3) and back, while the anchor passes the
  // middle right, upper centre and middle left.
  for (int i = 0; i < 4; ++i) AnchorPresets::RotateRectTransformCCW(*rect);
  ExpectAnchoredAt(AnchorPreset::LowerCenter);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(3, 44));
}

TEST_F(AnchorPresetsTest, AValueOutsideTheEnumerationIsReported) {
  // Values beyond either end give an error naming the number, not a default anchor.
  const auto min = AnchorPresets::AnchorMinPreset(static_cast<AnchorPreset>(16));
  ASSERT_FALSE(min.IsOk());
  EXPECT_EQ(min.Error(), "Didn't account for 16");
  EXPECT_FALSE(AnchorPresets::AnchorMaxPreset(static_cast<AnchorPreset>(-1)).IsOk());
}

}  // namespace
