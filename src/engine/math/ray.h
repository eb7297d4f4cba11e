#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

// Half line from origin; direction is unit length after construction (zero stays zero).
struct Ray {
  Vector3 origin;
  Vector3 direction;

  Ray() = default;
  Ray(const Vector3& rayOrigin, const Vector3& rayDirection)
      : origin(rayOrigin), direction(rayDirection.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::ostream& operator<<(std::ostream& out, const Ray& ray);

}  // namespace engine
