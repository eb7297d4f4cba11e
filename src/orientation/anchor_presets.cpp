/*
 * Maps anchor presets to their minimum and maximum anchors and turns a rectangle's placement by a
 * quarter turn. A turn first reads the current anchors: equal ones mean a point, whose anchored
 * position is turned, and different ones mean a stretched rectangle, whose edge offsets are
 * turned. The anchors themselves move by a search through one of two tables, and stay put when no
 * row matches. Both public turns share one routine and differ only in the direction they pass.
 */
#include "orientation/anchor_presets.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/ui/rect_transform.h"

namespace Tolt {
namespace {

using engine::Vector2;
using P = AnchorPreset;

struct Anchors {
  Vector2 min, max;
};

// Point presets return the same point twice, while stretched ones span one or both axes:
// VertStretchLeft gives (0, 0) and (0, 1).
std::optional<Anchors> AnchorsOf(AnchorPreset preset) {
  using A = AnchorPresets;
  switch (preset) {
    case P::UpperLeft:
      return Anchors{{A::left, A::upper}, {A::left, A::upper}};
    case P::UpperCenter:
      return Anchors{{A::center, A::upper}, {A::center, A::upper}};
    case P::UpperRight:
      return Anchors{{A::right, A::upper}, {A::right, A::upper}};
    case P::MiddleLeft:
      return Anchors{{A::left, A::middle}, {A::left, A::middle}};
    case P::MiddleCenter:
      return Anchors{{A::center, A::middle}, {A::center, A::middle}};
    case P::MiddleRight:
      return Anchors{{A::right, A::middle}, {A::right, A::middle}};
    case P::LowerLeft:
      return Anchors{{A::left, A::lower}, {A::left, A::lower}};
    case P::LowerCenter:
      return Anchors{{A::center, A::lower}, {A::center, A::lower}};
    case P::LowerRight:
      return Anchors{{A::right, A::lower}, {A::right, A::lower}};
    case P::VertStretchLeft:
      return Anchors{{A::left, A::lower}, {A::left, A::upper}};
    case P::VertStretchRight:
      return Anchors{{A::right, A::lower}, {A::right, A::upper}};
    case P::VertStretchCenter:
      return Anchors{{A::center, A::lower}, {A::center, A::upper}};
    case P::HorStretchTop:
      return Anchors{{A::left, A::upper}, {A::right, A::upper}};
    case P::HorStretchCenter:
      return Anchors{{A::left, A::middle}, {A::right, A::middle}};
    case P::HorStretchBottom:
      return Anchors{{A::left, A::lower}, {A::right, A::lower}};
    case P::StretchAll:
      return Anchors{{A::left, A::lower}, {A::right, A::upper}};
  }
  // Reached only by a value outside the enumeration, since every enumerator returns above.
  return std::nullopt;
}

// A preset with its clockwise and counter-clockwise counterparts, in the order the turn tries
// them; MiddleCenter and StretchAll map to themselves and are left out.
struct Turn {
  P preset, cw, ccw;
};
// The cw and ccw columns must stay inverse to each other: UpperLeft goes clockwise to UpperRight,
// whose ccw entry is UpperLeft. Otherwise a turn and its reverse no longer cancel out.
constexpr std::array<Turn, 8> kPointTurns{{
    {P::UpperLeft, P::UpperRight, P::LowerLeft},
    {P::UpperCenter, P::MiddleRight, P::MiddleLeft},
    {P::UpperRight, P::LowerRight, P::UpperLeft},
    {P::MiddleLeft, P::UpperCenter, P::LowerCenter},
    {P::MiddleRight, P::LowerCenter, P::UpperCenter},
    {P::LowerLeft, P::UpperLeft, P::LowerRight},
    {P::LowerCenter, P::MiddleLeft, P::MiddleRight},
    {P::LowerRight, P::LowerLeft, P::UpperRight},
}};
// A centred band has the same target both ways, because a quarter turn in either direction just
// swaps its axis.
constexpr std::array<Turn, 6> kStretchTurns{{
    {P::VertStretchLeft, P::HorStretchTop, P::HorStretchBottom},
    {P::VertStretchRight, P::HorStretchBottom, P::HorStretchTop},
    {P::VertStretchCenter, P::HorStretchCenter, P::HorStretchCenter},
    {P::HorStretchTop, P::VertStretchRight, P::VertStretchLeft},
    {P::HorStretchCenter, P::VertStretchCenter, P::VertStretchCenter},
    {P::HorStretchBottom, P::VertStretchLeft, P::VertStretchRight},
}};

// The preset must be an enumerator, as the lookup result is dereferenced unchecked; the table
// entries passed in here all are.
void SetAnchors(engine::RectTransform& rect, AnchorPreset preset) {
  const Anchors anchors = *AnchorsOf(preset);
  rect.SetAnchorMin(anchors.min);
  rect.SetAnchorMax(anchors.max);
}

void Rotate(engine::RectTransform& rect, bool clockwise) {
  const Vector2 min = rect.anchorMin();
  const Vector2 max = rect.anchorMax();
  const auto target = [clockwise](const Turn& t) { return clockwise ? t.cw : t.ccw; };
  if (min == max) {
    // Read before the anchors move, so the turn starts from the placement relative to the old
    // anchors.
    const Vector2 position = rect.anchoredPosition();
    for (const Turn& turn : kPointTurns) {
      if (min == AnchorsOf(turn.preset)->min) {
        SetAnchors(rect, target(turn));
        break;
      }
    }
    // Runs even when no row matched. Clockwise from UpperLeft, (10, -20) becomes (-20, -10) at
    // UpperRight: 20 from the top turns into 20 from the right.
    rect.SetAnchoredPosition(clockwise ? AnchorPresets::PosCW(position)
                                       : AnchorPresets::PosCCW(position));
    return;
  }
  const Vector2 offsetMin = rect.offsetMin();
  const Vector2 offsetMax = rect.offsetMax();
  for (const Turn& turn : kStretchTurns) {
    const Anchors anchors = *AnchorsOf(turn.preset);
    if (min == anchors.min && max == anchors.max) {
      SetAnchors(rect, target(turn));
      break;
    }
  }
  // The offsets are turned from their values before the anchors moved.
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  // These helpers read the offsets back from the rectangle, so the saved values must already be in
  // place.
  if (clockwise) {
    AnchorPresets::StretchedCW(rect);
  } else {
    AnchorPresets::StretchedCCW(rect);
  }
}

platform::Result<Vector2> PresetAnchor(AnchorPreset preset, bool wantMax) {
  if (std::optional<Anchors> anchors = AnchorsOf(preset))
    return platform::Result<Vector2>::Success(wantMax ? anchors->max : anchors->min);
  return platform::Result<Vector2>::Failure("Didn't account for " +
                                            std::to_string(static_cast<int>(preset)));
}

}  // namespace

platform::Result<Vector2> AnchorPresets::AnchorMinPreset(AnchorPreset anchorPreset) {
  return PresetAnchor(anchorPreset, false);
}

platform::Result<Vector2> AnchorPresets::AnchorMaxPreset(AnchorPreset anchorPreset) {
  return PresetAnchor(anchorPreset, true);
}

void AnchorPresets::RotateRectTransformCW(engine::RectTransform& rectTransform) {
  Rotate(rectTransform, true);
}

void AnchorPresets::RotateRectTransformCCW(engine::RectTransform& rectTransform) {
  Rotate(rectTransform, false);
}

// Each edge inset passes to the next edge clockwise. Offsets (10, 20) and (-30, -40) become (20,
// 30) and (-40, -10), so the left inset of 10 is now the top one. Both values are read before
// either is written, since each result mixes the two.
void AnchorPresets::StretchedCW(engine::RectTransform& rect) {
  const Vector2 min = rect.offsetMin();
  const Vector2 max = rect.offsetMax();
  rect.SetOffsetMin({min.y, -max.x});
  rect.SetOffsetMax({max.y, -min.x});
}

// Exact inverse of StretchedCW: (20, 30) and (-40, -10) give back (10, 20) and (-30, -40).
void AnchorPresets::StretchedCCW(engine::RectTransform& rect) {
  const Vector2 min = rect.offsetMin();
  const Vector2 max = rect.offsetMax();
  rect.SetOffsetMin({-max.y, min.x});
  rect.SetOffsetMax({-min.y, max.x});
}

}  // namespace Tolt
