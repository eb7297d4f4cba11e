#pragma once

#include <vector>

#include "engine/math/rect.h"
#include "engine/render/ui_batch.h"

namespace engine {

class Image;

// The convex polygons an interface image covers, in its own space (its RectTransform's rect),
// with texture coordinates in its sprite's texture: simple (optionally at the sprite's aspect),
// sliced by the sprite's borders, or filled by its method, origin and amount. Tiled images draw
// as simple ones.
std::vector<std::vector<UiPoint>> ImagePolygons(const Image& image, const Rect& rect);

// The quad of a rectangle with its texture rectangle.
std::vector<UiPoint> QuadPolygon(const Rect& area, const Rect& uv);

}  // namespace engine
