/*
 * Switches between the stored centre and half-size and the corner form in which box tests are easy
 * to write. Growing a box merges corners and rebuilds it through FromMinMax, while the
 * containment, overlap and ray tests compare min() and max() axis by axis. These tests rely on
 * non-negative extents: a negative one puts the low corner above the high one, and Contains is
 * then false for every point.
 */
#include "engine/math/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& minimum, const Vector3& maximum) {
  return {(minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f};
}

void Bounds::Encapsulate(const Vector3& point) {
  *this = FromMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  const Vector3 otherLo = other.min();
  const Vector3 otherHi = other.max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  // Slab method: clip the ray's parameter range against each pair of parallel faces.
  const Vector3 lo = min();
  const Vector3 hi = max();
  // Starting at 0 discards hits behind the origin and makes an origin inside the box report 0.
  float nearest = 0.0f;
  float farthest = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    const float origin = ray.origin[axis];
    const float direction = ray.direction[axis];
    if (std::fabs(direction) < 1e-8f) {
      // Parallel to this slab: either always inside it or never.
      if (origin < lo[axis] || origin > hi[axis]) return false;
      continue;
    }
    float enter = (lo[axis] - origin) / direction;
    float exit = (hi[axis] - origin) / direction;
    // A negative direction meets the high face first: slab 2..4, origin 10, direction -1 gives 8
    // and 6, swapped to enter 6, exit 8.
    if (enter > exit) std::swap(enter, exit);
    nearest = std::max(nearest, enter);
    farthest = std::min(farthest, exit);
    if (nearest > farthest) return false;
  }
  // Written only on a hit, in multiples of ray.direction's length; a miss leaves the caller's
  // value untouched.
  if (distance != nullptr) *distance = nearest;
  return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(const Vector3& point) const {
  return (ClosestPoint(point) - point).SqrMagnitude();
}

bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
  return out << "Center: " << bounds.center << ", Extents: " << bounds.extents;
}

}  // namespace engine
