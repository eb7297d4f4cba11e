/*
 * Walks a canvas's object tree depth first and turns each visible graphic into polygons in the
 * batch's plane. The clip rectangle narrows on the way down through masks, and the order of the
 * walk is the draw order, since the batch only appends. `Paint` sets the matrix and batch that the
 * other methods rely on, so they work only during that call.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/image_geometry.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_glyphs.h"
#include "engine/ui/text_graphic.h"

namespace engine {
namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  // No clip so far means unbounded, so the first mask's rectangle is taken whole.
  if (!a) return b;
  return Rect::MinMaxRect(std::max(a->xMin(), b.xMin()), std::max(a->yMin(), b.yMin()),
                          std::min(a->xMax(), b.xMax()), std::min(a->yMax(), b.yMax()));
}

}  // namespace

void UiPainter::Paint(const Canvas& canvas, const Matrix4x4& worldToBatch, UiBatch& batch) {
  worldToBatch_ = worldToBatch;
  batch_ = &batch;
  PaintObject(canvas.gameObject(), std::nullopt);
  batch_ = nullptr;
}

Rect UiPainter::BatchRect(const GameObject& object) const {
  const auto corners = RectTransform::Of(const_cast<GameObject&>(object)).GetWorldCorners();
  // Starting from inverted extremes lets the first corner replace both values.
  Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  // The result is the upright box around the transformed corners, so a rotated mask clips to more
  // than its own shape: a square of side 10 turned by 45 degrees gives a box about 14.1 wide.
  for (const Vector3& corner : corners) {
    const Vector3 p = worldToBatch_.MultiplyPoint3x4(corner);
    low = Vector2::Min(low, {p.x, p.y});
    high = Vector2::Max(high, {p.x, p.y});
  }
  return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

void UiPainter::PaintObject(const GameObject& object, std::optional<Rect> clip) {
  if (!object.activeInHierarchy()) return;
  // A disabled canvas hides its whole subtree, nested canvases included.
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
  // `clip` is this call's own copy, so a mask affects the object's own graphics and its
  // descendants but not its siblings.
  for (const RectMask2D* mask : object.GetComponents<RectMask2D>())
    if (mask->enabled()) clip = Intersect(clip, BatchRect(object));
  for (const Graphic* graphic : object.GetComponents<Graphic>())
    if (graphic->isActiveAndEnabled()) PaintGraphic(*graphic, clip);
  // Children come after the object's own graphics and therefore lie on top of them; later children
  // cover earlier ones.
  for (const auto& child : object.children()) PaintObject(*child, clip);
}

void UiPainter::PaintGraphic(const Graphic& graphic, const std::optional<Rect>& clip) {
  const Color color = graphic.colorAsDrawn();
  if (color.a <= 0.f) return;
  const RectTransform& rectTransform = graphic.rectTransform();
  const Rect rect = rectTransform.rect();
  const Matrix4x4 toBatch = worldToBatch_ * graphic.transform().localToWorldMatrix();
  // Moves points from the graphic's own space into the batch's plane, dropping z. This has to
  // precede AddPolygon, because `clip` is already in batch space.
  auto add = [&](std::vector<UiPoint> polygon, platform::TextureHandle texture, UiBatch::Ink ink,
                 const Color& tint) {
    for (UiPoint& p : polygon) {
      const Vector3 placed = toBatch.MultiplyPoint3x4({p.position.x, p.position.y, 0.f});
      p.position = {placed.x, placed.y};
    }
    batch_->AddPolygon(polygon, tint, texture, ink, clip);
  };
  // A graphic of none of these three types adds nothing to the batch.
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    const auto& sprite = image->sprite();
    const platform::TextureHandle texture =
        resources_.TextureFor(sprite ? sprite->texture() : nullptr);
    for (auto& polygon : ImagePolygons(*image, rect))
      add(std::move(polygon), texture, UiBatch::Ink::Picture, color);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    add(QuadPolygon(rect, raw->uvRect), resources_.TextureFor(raw->texture), UiBatch::Ink::Picture,
        color);
  } else if (const auto* text = dynamic_cast<const TextGraphic*>(&graphic)) {
    const TextGlyphs glyphs = graphic.engine().system<TextGlyphBuilder>().Build(*text);
    if (!glyphs.atlas) return;
    const platform::TextureHandle atlas = resources_.TextureFor(glyphs.atlas);
    // Each glyph brings its own colour, so `color` serves text only for the early exit on zero
    // alpha.
    for (const GlyphQuad& quad : glyphs.quads)
      add(QuadPolygon(quad.rect, quad.uv), atlas, UiBatch::Ink::Text, quad.color);
  }
}

}  // namespace engine
