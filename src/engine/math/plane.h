#pragma once

#include <iosfwd>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0.0f;

  Plane() = default;
  Plane(const Vector3& planeNormal, float planeDistance);
  Plane(const Vector3& planeNormal, const Vector3& pointOnPlane);
  // Through three points; the normal follows (b - a) x (c - a).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(const Vector3& point) const;
  // True on the side the normal points to.
  bool GetSide(const Vector3& point) const;
  Vector3 ClosestPointOnPlane(const Vector3& point) const;

  // True when the ray hits the plane in front of its origin; *enter gets the distance along
  // the ray (negative when the plane is behind, 0 when the ray is parallel). enter may be null.
  bool Raycast(const Ray& ray, float* enter) const;
};

std::ostream& operator<<(std::ostream& out, const Plane& plane);

}  // namespace engine
