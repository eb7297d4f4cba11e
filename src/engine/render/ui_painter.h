#pragma once

#include <optional>

#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/ui_batch.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Turns a canvas tree into interface geometry: every active, enabled graphic in draw order
// (an object before its children, siblings in order), coloured as drawn (canvas group alpha
// applied), cut by the RectMask2D rectangles above it. Disabled nested canvases hide their tree.
class UiPainter {
 public:
  explicit UiPainter(GpuResources& resources) : resources_(resources) {}

  // Adds the tree of `canvas` to `batch`, placed by `worldToBatch` (the batch's plane is its
  // z = 0 plane: screen pixels for screen canvases, the canvas's own space for world ones).
  void Paint(const Canvas& canvas, const Matrix4x4& worldToBatch, UiBatch& batch);

 private:
  void PaintObject(const GameObject& object, std::optional<Rect> clip);
  void PaintGraphic(const Graphic& graphic, const std::optional<Rect>& clip);
  // The element's own rectangle in the batch plane (its bounds, for masks).
  Rect BatchRect(const GameObject& object) const;

  GpuResources& resources_;
  Matrix4x4 worldToBatch_;
  UiBatch* batch_ = nullptr;
};

}  // namespace engine
