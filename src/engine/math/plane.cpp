/*
 * Builds planes from a unit normal plus an offset, a point or three points, and answers distance,
 * side, projection and ray queries. Those queries all rest on GetDistanceToPoint, whose results
 * are true lengths only while normal stays unit length.
 */
#include "engine/math/plane.h"

#include <cmath>
#include <ostream>

namespace engine {

Plane::Plane(const Vector3& planeNormal, float planeDistance)
    : normal(planeNormal.Normalized()), distance(planeDistance) {}

// normal is declared before distance and so is set first, which lets the dot product use the unit
// normal. A normal (0, 2, 0) through (0, 3, 0) stores distance -3.
Plane::Plane(const Vector3& planeNormal, const Vector3& pointOnPlane)
    : normal(planeNormal.Normalized()), distance(-Vector3::Dot(normal, pointOnPlane)) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : Plane(Vector3::Cross(b - a, c - a), a) {}

float Plane::GetDistanceToPoint(const Vector3& point) const {
  return Vector3::Dot(normal, point) + distance;
}

bool Plane::GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
  return point - normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float* enter) const {
  const float approach = Vector3::Dot(ray.direction, normal);
  float hit = 0.0f;
  if (std::fabs(approach) > 1e-7f) hit = -GetDistanceToPoint(ray.origin) / approach;
  if (enter != nullptr) *enter = hit;
  return hit > 0.0f;
}

std::ostream& operator<<(std::ostream& out, const Plane& plane) {
  return out << "(normal:" << plane.normal << ", distance:" << plane.distance << ')';
}

}  // namespace engine
