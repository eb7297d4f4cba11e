/*
 * Clips convex polygons to a rectangle and appends them as triangles to one shared mesh, while
 * runs record which index range uses which texture and ink. The two point buffers are members so
 * that their memory is reused from one polygon to the next.
 */
#include "engine/render/ui_batch.h"

namespace engine {
namespace {

// One Sutherland-Hodgman step: keeps the part of the polygon where inside(point) >= 0, with
// `inside` linear along edges.
template <class Inside>
void ClipEdge(const std::vector<UiPoint>& in, std::vector<UiPoint>& out, Inside inside) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const UiPoint& a = in[i];
    const UiPoint& b = in[(i + 1) % in.size()];
    const float da = inside(a.position);
    const float db = inside(b.position);
    if (da >= 0.f) out.push_back(a);
    // The edge crosses the boundary, so the crossing point is added. The signs differ, so the
    // divisor cannot be zero: da 2 and db -6 give t 0.25, a quarter of the way from a to b, for
    // position and uv alike.
    if ((da >= 0.f) != (db >= 0.f)) {
      const float t = da / (da - db);
      out.push_back({Vector2::LerpUnclamped(a.position, b.position, t),
                     Vector2::LerpUnclamped(a.uv, b.uv, t)});
    }
  }
}

}  // namespace

void UiBatch::Clear() {
  mesh_.vertices.clear();
  mesh_.indices.clear();
  runs_.clear();
}

void UiBatch::AddPolygon(std::span<const UiPoint> corners, const Color& color,
                         platform::TextureHandle texture, Ink ink,
                         const std::optional<Rect>& clip) {
  if (corners.size() < 3 || color.a <= 0.f) return;
  clipped_.assign(corners.begin(), corners.end());
  if (clip) {
    // The four cuts swap the two buffers in turn; their even number leaves the result in
    // `clipped_`, which the code below reads.
    ClipEdge(clipped_, scratch_, [&](Vector2 p) { return p.x - clip->xMin(); });
    ClipEdge(scratch_, clipped_, [&](Vector2 p) { return clip->xMax() - p.x; });
    ClipEdge(clipped_, scratch_, [&](Vector2 p) { return p.y - clip->yMin(); });
    ClipEdge(scratch_, clipped_, [&](Vector2 p) { return clip->yMax() - p.y; });
    if (clipped_.size() < 3) return;
  }
  // Only the last run is compared. Joining an earlier run with the same texture would change the
  // draw order.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().ink != ink)
    runs_.push_back({texture, ink, static_cast<std::uint32_t>(mesh_.indices.size()), 0});
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (const UiPoint& p : clipped_)
    mesh_.vertices.push_back({.position = {p.position.x, p.position.y, 0.f},
                              .normal = {0.f, 0.f, -1.f},
                              .uv = {p.uv.x, p.uv.y},
                              .color = {color.r, color.g, color.b, color.a}});
  // A fan covers a convex polygon.
  for (std::uint32_t i = 1; i + 1 < clipped_.size(); ++i) {
    // Five corners give three triangles: (0, 1, 2), (0, 2, 3) and (0, 3, 4), each offset by
    // `base`.
    mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
    runs_.back().indexCount += 3;
  }
}

}  // namespace engine
