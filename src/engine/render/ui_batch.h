#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "platform/graphics/graphics_types.h"

namespace engine {

// A corner of interface geometry in the batch's plane, with its texture coordinate.
struct UiPoint {
  Vector2 position;
  Vector2 uv;
};

// The interface geometry of one draw target, gathered in draw order into one mesh; consecutive
// polygons with the same texture and shader share a run (one draw).
class UiBatch {
 public:
  enum class Ink { Picture, Text };
  struct Run {
    platform::TextureHandle texture = 0;
    Ink ink = Ink::Picture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };

  void Clear();
  // A convex polygon (corners in order), cut to `clip` when given; colours per polygon.
  void AddPolygon(std::span<const UiPoint> corners, const Color& color,
                  platform::TextureHandle texture, Ink ink, const std::optional<Rect>& clip);

  const platform::MeshData& mesh() const { return mesh_; }
  const std::vector<Run>& runs() const { return runs_; }
  bool empty() const { return runs_.empty(); }

 private:
  platform::MeshData mesh_;
  std::vector<Run> runs_;
  std::vector<UiPoint> clipped_;
  std::vector<UiPoint> scratch_;
};

}  // namespace engine
