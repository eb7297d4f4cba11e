/*
 * Decides whether two world-space volumes overlap and computes the axis-aligned box around one.
 * Overlaps dispatches on both variant types to a sphere, sphere-box or box-box test. The box code
 * works from the box's three rotated axes and its half sizes, which must be non-negative.
 * Distances are compared so that touching volumes count as overlapping.
 */
#include "engine/physics/collider_shape.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Covers the rounding of nearly parallel box edges, whose cross products are nearly zero.
constexpr float kParallelSlack = 1e-6f;

struct Axes {
  Vector3 axis[3];
};

// The order matches extents.x, y and z; the loops below pair axis i with half size i.
Axes AxesOf(const Quaternion& rotation) {
  return {{rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()}};
}

bool SpheresOverlap(const SphereShape& a, const SphereShape& b) {
  const float reach = a.radius + b.radius;
  // Comparing squares avoids a square root: radii 1 and 2 touch at distance 3, as 9 <= 9.
  return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

bool SphereBoxOverlap(const SphereShape& sphere, const BoxShape& box) {
  // In the box's own frame the box is axis-aligned, so clamping each coordinate yields its nearest
  // point. Rotation keeps lengths, so the radius needs no conversion.
  const Vector3 local = Quaternion::Inverse(box.rotation) * (sphere.center - box.center);
  const Vector3 closest{Clamp(local.x, -box.extents.x, box.extents.x),
                        Clamp(local.y, -box.extents.y, box.extents.y),
                        Clamp(local.z, -box.extents.z, box.extents.z)};
  // With half sizes 1, a center at (3, 0, 0) has its nearest point at (1, 0, 0); radius 2 just
  // touches, as 4 <= 4. A center inside the box is its own nearest point and gives 0.
  return (local - closest).SqrMagnitude() <= sphere.radius * sphere.radius;
}

// Separating-axis test over the 15 candidate axes: the faces of each box and the cross
// products of their edges.
bool BoxesOverlap(const BoxShape& a, const BoxShape& b) {
  const Axes axesA = AxesOf(a.rotation);
  const Axes axesB = AxesOf(b.rotation);
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The cosine between A's axis i and B's axis j, which lets B be projected onto A's axes.
      r[i][j] = Vector3::Dot(axesA.axis[i], axesB.axis[j]);
      // The slack only enlarges the reaches ra and rb, so rounding cannot produce a false gap
      // where both sides are close to zero.
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  }
  const Vector3 offset = b.center - a.center;
  // The offset between centers, expressed in A's frame to match r.
  const float t[3] = {Vector3::Dot(offset, axesA.axis[0]), Vector3::Dot(offset, axesA.axis[1]),
                      Vector3::Dot(offset, axesA.axis[2])};
  const float ea[3] = {a.extents.x, a.extents.y, a.extents.z};
  const float eb[3] = {b.extents.x, b.extents.y, b.extents.z};

  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i];
    // On A's own axis, A reaches its half size and B the sum of its projected half sizes. Aligned
    // boxes with half sizes 1 reach 1 + 1, so centers 3 apart leave a gap, and one gap proves them
    // separate.
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float rb = eb[j];
    // Column j of r is B's axis j in A's frame, so this sum projects the offset onto that axis.
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // Axis: A's axis i crossed with B's axis j.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      // The cross product is not normalized. Its length scales this distance and both reaches
      // alike, so the comparison still holds.
      const float distance = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (distance > ra + rb) return false;
    }
  }
  // Boxes are convex, so finding no separating axis means that they overlap.
  return true;
}

// std::visit needs an overload for each ordered pair of shapes. Overlap is symmetric, so
// box-sphere swaps its arguments.
struct OverlapVisitor {
  bool operator()(const SphereShape& a, const SphereShape& b) const { return SpheresOverlap(a, b); }
  bool operator()(const SphereShape& a, const BoxShape& b) const { return SphereBoxOverlap(a, b); }
  bool operator()(const BoxShape& a, const SphereShape& b) const { return SphereBoxOverlap(b, a); }
  bool operator()(const BoxShape& a, const BoxShape& b) const { return BoxesOverlap(a, b); }
};

}  // namespace

bool Overlaps(const ColliderShape& a, const ColliderShape& b) {
  return std::visit(OverlapVisitor{}, a, b);
}

Bounds BoundsOf(const ColliderShape& shape) {
  if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    return {sphere->center, Vector3::one() * sphere->radius};
  }
  const auto& box = std::get<BoxShape>(shape);
  const Axes axes = AxesOf(box.rotation);
  Vector3 extents;
  for (int i = 0; i < 3; ++i) {
    // Each box axis adds its absolute share to world axis i. A cube with half sizes 1 turned 45
    // degrees about z gets about 0.707 + 0.707 = 1.414 along x.
    extents[i] = std::fabs(axes.axis[0][i]) * box.extents.x +
                 std::fabs(axes.axis[1][i]) * box.extents.y +
                 std::fabs(axes.axis[2][i]) * box.extents.z;
  }
  return {box.center, extents};
}

}  // namespace engine
