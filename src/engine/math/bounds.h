#pragma once

#include <iosfwd>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// Axis-aligned box given by its centre and half-size (extents).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  static Bounds FromMinMax(const Vector3& minimum, const Vector3& maximum);

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  // Grows the box just enough to hold the point or the other box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);

  // Faces count as inside.
  bool Contains(const Vector3& point) const;
  // Boxes that touch intersect.
  bool Intersects(const Bounds& other) const;
  // True when the ray meets the box; *distance (may be null) gets the distance along the ray to
  // the first hit, 0 when the origin is inside.
  bool IntersectRay(const Ray& ray, float* distance) const;

  // The point itself when inside, else the nearest point on the surface.
  Vector3 ClosestPoint(const Vector3& point) const;
  float SqrDistance(const Vector3& point) const;
};

bool operator==(const Bounds& a, const Bounds& b);
std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

}  // namespace engine
