/*
 * Finds where a ray enters a sphere or a box and the surface normal there. RaycastShape picks the
 * routine by the variant's type. Both reject a ray that starts inside or on the surface before
 * computing a distance, and both rely on a unit direction for that distance to be a length.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/collider_shape.h"

namespace engine {
namespace {

std::optional<ShapeHit> RaycastSphere(const SphereShape& sphere, const Ray& ray) {
  const Vector3 fromCenter = ray.origin - sphere.center;
  // Negative while the ray heads towards the center.
  const float along = Vector3::Dot(fromCenter, ray.direction);
  const float outside = fromCenter.SqrMagnitude() - sphere.radius * sphere.radius;
  if (outside <= 0.0f || along > 0.0f) return std::nullopt;  // starts inside, or points away
  const float discriminant = along * along - outside;
  if (discriminant < 0.0f) return std::nullopt;
  // The smaller root is the entry point. Starting 5 before the center of a sphere of radius 2,
  // along is -5 and outside 21, so the discriminant is 4 and the distance 5 - 2 = 3.
  const float distance = -along - std::sqrt(discriminant);
  const Vector3 point = ray.GetPoint(distance);
  return ShapeHit{distance, (point - sphere.center).Normalized()};
}

// Slab test in the box's own frame; the normal is that of the face the ray enters through.
std::optional<ShapeHit> RaycastBox(const BoxShape& box, const Ray& ray) {
  // Undoing the rotation aligns the slabs with the axes; lengths are kept, so the distance found
  // is valid in world space too.
  const Quaternion toLocal = Quaternion::Inverse(box.rotation);
  const Vector3 origin = toLocal * (ray.origin - box.center);
  const Vector3 direction = toLocal * ray.direction;
  if (std::fabs(origin.x) <= box.extents.x && std::fabs(origin.y) <= box.extents.y &&
      std::fabs(origin.z) <= box.extents.z) {
    return std::nullopt;
  }
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    const float e = box.extents[axis];
    // Dividing by a direction this small would give huge or undefined slab distances, so only the
    // origin's position decides.
    if (std::fabs(d) < 1e-8f) {
      if (std::fabs(o) > e) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float slabEnter = (-e - o) / d;
    float slabExit = (e - o) / d;
    // A negative direction meets the far plane first, which reverses the two distances.
    if (slabEnter > slabExit) std::swap(slabEnter, slabExit);
    // The ray is inside the box only once it has entered every slab, so the latest entry counts,
    // and its axis gives the face. On a tie the earlier axis stays.
    if (slabEnter > enter) {
      enter = slabEnter;
      enterAxis = axis;
    }
    exit = std::min(exit, slabExit);
    if (enter > exit) return std::nullopt;
  }
  if (enter < 0.0f) return std::nullopt;  // the box is behind the ray
  Vector3 normal;
  // The normal faces against the ray, then is rotated back to world space.
  normal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
  return ShapeHit{enter, box.rotation * normal};
}

}  // namespace

std::optional<ShapeHit> RaycastShape(const ColliderShape& shape, const Ray& ray) {
  if (const auto* sphere = std::get_if<SphereShape>(&shape)) return RaycastSphere(*sphere, ray);
  return RaycastBox(std::get<BoxShape>(shape), ray);
}

}  // namespace engine
