/*
 * Turns an interface image into convex polygons whose points carry a position and a texture
 * coordinate. ImagePolygons picks the shape: a bordered grid, a plain quad, a rounded rectangle,
 * or a fill cut along an axis or swept round a pivot. Rounded and filled shapes are worked out as
 * fractions of the area, which At maps to position and texture coordinate together, so cutting a
 * shape doesn't shift its picture. No state is kept between calls.
 */
#include "engine/render/image_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Without a sprite the whole 0..1 range is used. A rect at (32, 0) of 32 by 64 in a 128 by 128
// texture gives (0.25, 0, 0.25, 0.5).
Rect SpriteUv(const Sprite* sprite) {
  if (!sprite) return {0.f, 0.f, 1.f, 1.f};
  const float width = static_cast<float>(sprite->texture()->width());
  const float height = static_cast<float>(sprite->texture()->height());
  const Rect& r = sprite->rect();
  return {r.x / width, r.y / height, r.width / width, r.height / height};
}

// Shrinks the axis with room to spare and keeps the centre: a square sprite in a 200 by 100 rect
// gets 100 by 100, starting 50 further right.
Rect PreserveAspect(const Rect& rect, const Sprite& sprite) {
  const float spriteAspect = sprite.rect().width / sprite.rect().height;
  // Written as negations so that NaN, as from a sprite rect of 0 by 0, also returns the rect
  // unchanged.
  if (!(rect.height > 0.f) || !(spriteAspect > 0.f)) return rect;
  if (rect.width / rect.height > spriteAspect) {
    const float width = rect.height * spriteAspect;
    return {rect.center().x - width * 0.5f, rect.y, width, rect.height};
  }
  const float height = rect.width / spriteAspect;
  return {rect.x, rect.center().y - height * 0.5f, rect.width, height};
}

// The point of `area` at fraction `f` (0..1 on each axis), with its texture coordinate.
UiPoint At(const Rect& area, const Rect& uv, Vector2 f) {
  return {{area.x + area.width * f.x, area.y + area.height * f.y},
          {uv.x + uv.width * f.x, uv.y + uv.height * f.y}};
}

// Cuts the area into three columns and three rows: corners keep the border size, edges stretch
// along one axis, the middle along both. The border is read as left, bottom, right, top in x, y,
// z, w.
std::vector<std::vector<UiPoint>> Sliced(const Rect& area, const Rect& uv, const Sprite& sprite) {
  const Vector4 border = sprite.border();
  // Borders wider than the rect shrink together.
  const float shrinkX = border.x + border.z > area.width ? area.width / (border.x + border.z) : 1.f;
  // Borders of 30 and 30 in an area 40 high scale by 40/60 to 20 each, which leaves the middle row
  // no height.
  const float shrinkY =
      border.y + border.w > area.height ? area.height / (border.y + border.w) : 1.f;
  const float textureWidth = static_cast<float>(sprite.texture()->width());
  const float textureHeight = static_cast<float>(sprite.texture()->height());
  const std::array<float, 4> xs{area.xMin(), area.xMin() + border.x * shrinkX,
                                area.xMax() - border.z * shrinkX, area.xMax()};
  const std::array<float, 4> ys{area.yMin(), area.yMin() + border.y * shrinkY,
                                area.yMax() - border.w * shrinkY, area.yMax()};
  // The texture is cut at the full borders even when the drawn ones shrank, so a squeezed corner
  // shows its whole picture, only smaller.
  const std::array<float, 4> us{uv.xMin(), uv.xMin() + border.x / textureWidth,
                                uv.xMax() - border.z / textureWidth, uv.xMax()};
  const std::array<float, 4> vs{uv.yMin(), uv.yMin() + border.y / textureHeight,
                                uv.yMax() - border.w / textureHeight, uv.yMax()};
  std::vector<std::vector<UiPoint>> polygons;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // A missing border or a squeezed-out middle gives a cell without size. With only left and
      // right borders, three polygons remain.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      polygons.push_back(
          QuadPolygon(Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                      Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1])));
    }
  return polygons;
}

// `start` and `end` refer to one axis of the corners, so the other axis stays full. Horizontally
// from the far end, an amount of 0.25 sets low.x to 0.75: the right quarter, with the right
// quarter of the picture.
std::vector<UiPoint> LinearFill(const Rect& area, const Rect& uv, bool horizontal, bool fromFarEnd,
                                float amount) {
  Vector2 low{0.f, 0.f}, high{1.f, 1.f};
  float& start = horizontal ? low.x : low.y;
  float& end = horizontal ? high.x : high.y;
  if (fromFarEnd)
    start = 1.f - amount;
  else
    end = amount;
  const UiPoint a = At(area, uv, low), b = At(area, uv, high);
  return QuadPolygon(Rect::MinMaxRect(a.position.x, a.position.y, b.position.x, b.position.y),
                     Rect::MinMaxRect(a.uv.x, a.uv.y, b.uv.x, b.uv.y));
}

// Angles are degrees counter-clockwise from the +x axis. The pivot is a corner for a quarter
// sweep, the middle of an edge for a half and the centre for a full circle.
struct Sweep {
  Vector2 centre;    // in the rect's unit square, -1..1
  float minDegrees;  // the counter-clockwise start of the fill's range
  float rangeDegrees;
};

Sweep RadialSweep(FillMethod method, int origin) {
  // Wraps the origin into 0..3 for the table lookups. The remainder keeps its sign in C++, so -1
  // needs the added 4 to become 3.
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial90) {
    // Lower left, upper left, upper right, lower right; each range points into the square, as -90
    // to 0 does from the upper left.
    constexpr std::array<Sweep, 4> corners{
        {{{-1, -1}, 0, 90}, {{-1, 1}, -90, 90}, {{1, 1}, 180, 90}, {{1, -1}, 90, 90}}};
    return corners[static_cast<std::size_t>(origin)];
  }
  if (method == FillMethod::Radial180) {
    // Bottom, left, top, right. The full circle's table below orders its sides differently: origin
    // 1 is left here and right there.
    constexpr std::array<Sweep, 4> edges{
        {{{0, -1}, 0, 180}, {{-1, 0}, -90, 180}, {{0, 1}, 180, 180}, {{1, 0}, 90, 180}}};
    return edges[static_cast<std::size_t>(origin)];
  }
  constexpr std::array<float, 4> starts{-90, 0, 90, 180};  // bottom, right, top, left
  return {{0, 0}, starts[static_cast<std::size_t>(origin)], 360};
}

// Where the ray from `centre` at `degrees` leaves the unit square.
Vector2 Boundary(Vector2 centre, float degrees) {
  const float radians = degrees * kDeg2Rad;
  const Vector2 direction{std::cos(radians), std::sin(radians)};
  // The nearest side the ray heads for wins. Components near zero are skipped: going straight up
  // from the left edge, rounding can make x slightly negative, which would give a distance of 0
  // and collapse the slice.
  float t = 1e9f;
  if (direction.x > 1e-6f) t = std::min(t, (1.f - centre.x) / direction.x);
  if (direction.x < -1e-6f) t = std::min(t, (-1.f - centre.x) / direction.x);
  if (direction.y > 1e-6f) t = std::min(t, (1.f - centre.y) / direction.y);
  if (direction.y < -1e-6f) t = std::min(t, (-1.f - centre.y) / direction.y);
  return centre + direction * t;
}

std::vector<std::vector<UiPoint>> RadialFill(const Rect& area, const Rect& uv, FillMethod method,
                                             int origin, bool clockwise, float amount) {
  const Sweep sweep = RadialSweep(method, origin);
  const float swept = sweep.rangeDegrees * amount;
  const bool full360 = sweep.rangeDegrees == 360.f;
  float from = sweep.minDegrees;
  // A full circle runs back from its start, while a partial range fills from its other end.
  // Radial90 from the lower left at 0.5 covers 45 to 90 clockwise and 0 to 45 otherwise; a full
  // circle from the top at 0.25 covers 0 to 90 clockwise and 90 to 180 otherwise.
  if (clockwise)
    from = full360 ? sweep.minDegrees - swept : sweep.minDegrees + sweep.rangeDegrees - swept;
  const float to = from + swept;
  // Split the sweep at the square's corners so each slice meets one edge only.
  std::vector<float> angles{from};
  for (Vector2 corner : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{-1, -1}, Vector2{1, -1}}) {
    const Vector2 offset = corner - sweep.centre;
    // A corner that is the pivot itself has no direction.
    if (offset.SqrMagnitude() < 1e-6f) continue;
    // Moved by whole turns to the first angle at or after `from`. From the top edge's middle, with
    // `from` at 180, the lower left corner's -116.6 becomes 243.4 and falls inside the sweep.
    float angle = std::atan2(offset.y, offset.x) * kRad2Deg;
    while (angle < from) angle += 360.f;
    while (angle - 360.f >= from) angle -= 360.f;
    for (; angle < to; angle += 360.f)
      if (angle > from) angles.push_back(angle);
  }
  angles.push_back(to);
  // The corners were visited in a fixed order, not by angle, and slices join neighbours in the
  // list.
  std::sort(angles.begin(), angles.end());
  // Maps -1..1 to 0..1 fractions, so the sweep stretches with the area: 45 degrees from the centre
  // meets the corner even in a wide rect.
  auto point = [&](Vector2 unit) { return At(area, uv, (unit + Vector2::one()) * 0.5f); };
  std::vector<std::vector<UiPoint>> slices;
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    // A corner almost at either end of the sweep would add a sliver.
    if (angles[i + 1] - angles[i] < 1e-4f) continue;
    slices.push_back({point(sweep.centre), point(Boundary(sweep.centre, angles[i + 1])),
                      point(Boundary(sweep.centre, angles[i]))});
  }
  return slices;
}

// The rectangle with its corners turned through quarter circles of `radius`, as one convex
// polygon (clockwise from the lower left, as the quad), each point with its place's texture
// coordinate.
std::vector<UiPoint> RoundedPolygon(const Rect& area, const Rect& uv, float radius) {
  // Half the shorter side is the limit, beyond which the arcs would overlap: a radius of 30 in a
  // 100 by 40 area becomes 20 and rounds the short ends fully.
  radius = std::min(radius, std::min(area.width, area.height) * 0.5f);
  // Enough steps that no chord strays more than a fifth of a unit from the arc.
  const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(radius) * 2.f)), 2, 16);
  const std::array<Vector2, 4> centres{Vector2{area.xMin() + radius, area.yMin() + radius},
                                       Vector2{area.xMin() + radius, area.yMax() - radius},
                                       Vector2{area.xMax() - radius, area.yMax() - radius},
                                       Vector2{area.xMax() - radius, area.yMin() + radius}};
  std::vector<UiPoint> polygon;
  // Each corner adds both ends of its arc, and the straight sides come from joining one corner's
  // last point to the next one's first. A radius of 16 gives 8 steps, so 9 points a corner and 36
  // in all.
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= steps; ++step) {
      // From the bottom edge round the lower left corner, a quarter turn clockwise each corner.
      const float angle = (270.f - 90.f * (corner + static_cast<float>(step) / steps)) * kDeg2Rad;
      const Vector2 p{centres[corner].x + radius * std::cos(angle),
                      centres[corner].y + radius * std::sin(angle)};
      polygon.push_back(At(area, uv, {(p.x - area.x) / area.width, (p.y - area.y) / area.height}));
    }
  return polygon;
}

}  // namespace

// Clockwise from the lower left with y up, the same turn as the radial slices and the rounded
// polygon.
std::vector<UiPoint> QuadPolygon(const Rect& area, const Rect& uv) {
  return {{{area.xMin(), area.yMin()}, {uv.xMin(), uv.yMin()}},
          {{area.xMin(), area.yMax()}, {uv.xMin(), uv.yMax()}},
          {{area.xMax(), area.yMax()}, {uv.xMax(), uv.yMax()}},
          {{area.xMax(), area.yMin()}, {uv.xMax(), uv.yMin()}}};
}

std::vector<std::vector<UiPoint>> ImagePolygons(const Image& image, const Rect& rect) {
  const Sprite* sprite = image.sprite().get();
  const Rect uv = SpriteUv(sprite);
  // A sliced image without a sprite or borders falls through to the plain shapes below, where it
  // still covers the whole rect because the aspect is not preserved for it.
  if (image.type == ImageType::Sliced && sprite && sprite->border() != Vector4::zero())
    return Sliced(rect, uv, *sprite);
  const Rect area = sprite && image.preserveAspect && image.type != ImageType::Sliced
                        ? PreserveAspect(rect, *sprite)
                        : rect;
  // The size test keeps RoundedPolygon from dividing by a zero width or height. Filled images go
  // on below and ignore the corner radius.
  if (image.type != ImageType::Filled)
    return {image.cornerRadius > 0.f && area.width > 0.f && area.height > 0.f
                ? RoundedPolygon(area, uv, image.cornerRadius)
                : QuadPolygon(area, uv)};
  const float amount = image.fillAmount();
  if (amount <= 0.f) return {};
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the right, or from the top in the vertical case; other values fill
      // from the near end.
      return {LinearFill(area, uv, true, image.fillOrigin == 1, amount)};
    case FillMethod::Vertical:
      return {LinearFill(area, uv, false, image.fillOrigin == 1, amount)};
    default:
      return RadialFill(area, uv, image.fillMethod, image.fillOrigin, image.fillClockwise, amount);
  }
}

}  // namespace engine
