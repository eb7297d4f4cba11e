#pragma once

#include <optional>
#include <variant>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// The world-space volumes colliders occupy, and the tests between them.
struct SphereShape {
  Vector3 center;
  float radius = 0.0f;
};

// A box turned by `rotation`; `extents` are the half sizes along its own axes.
struct BoxShape {
  Vector3 center;
  Quaternion rotation;
  Vector3 extents;
};

using ColliderShape = std::variant<BoxShape, SphereShape>;

struct ShapeHit {
  float distance = 0.0f;
  Vector3 normal;
};

// True when the volumes share a point (touching counts).
bool Overlaps(const ColliderShape& a, const ColliderShape& b);

// Where a ray (with a unit direction) first enters the shape. A ray that starts inside the
// shape does not hit it.
std::optional<ShapeHit> RaycastShape(const ColliderShape& shape, const Ray& ray);

// The axis-aligned box around the shape.
Bounds BoundsOf(const ColliderShape& shape);

}  // namespace engine
