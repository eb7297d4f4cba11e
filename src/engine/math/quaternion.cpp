/*
 * Builds rotations from angles, axes and directions, converts them back, and blends between them.
 * AngleAxis supplies the half-angle form that Euler multiplies together, and FromToRotation covers
 * LookRotation's case of an unusable up vector. The product and the vector rotation use their
 * operands as given, without normalising. Blends first pick whichever of b and -b lies nearer a,
 * since both describe the same rotation.
 */
#include "engine/math/quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"
#include "platform/log.h"

namespace engine {
namespace {

// Above this |dot| two unit quaternions are treated as the same rotation.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quaternion Sum(const Quaternion& a, const Quaternion& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Rotation whose matrix has the orthonormal columns right, up, forward.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // For a rotation matrix the trace is 4 * w * w - 1, so s in the first branch equals 4w, and
  // differences such as u.z - f.y = 4wx divide by it. The identity basis has trace 3, giving s = 4
  // and w = 1.
  const float trace = r.x + u.y + f.z;
  // Divide by the largest of the four candidates to keep precision.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  }
  // Here w may be near zero, so the largest diagonal entry picks x, y or z as the divisor instead.
  // A half turn about right has diagonal 1, -1, -1, giving s = 4 and x = 1.
  if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  }
  if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  }
  const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
  return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

Vector3 AnyPerpendicular(const Vector3& unit) {
  const Vector3 helper = std::fabs(unit.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(unit, helper).Normalized();
}

float WrapDegrees(float radians) { return Repeat(radians * kRad2Deg, 360.0f); }

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
         AngleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Quaternion::EulerAngles() const {
  // The rotation matrix R = Ry * Rx * Rz, read from the rotated basis vectors (its columns).
  const Quaternion q = Normalized();
  const Vector3 r = q * Vector3::right();
  const Vector3 u = q * Vector3::up();
  const Vector3 f = q * Vector3::forward();
  // f.y is -sin(x); rounding can carry it slightly past 1 in size, where asin would return NaN.
  const float sinX = Clamp(-f.y, -1.0f, 1.0f);
  if (std::fabs(sinX) < 0.99999f) {
    // Both atan2 pairs share the factor cos(x), which cancels while positive but fades to zero
    // near 90 degrees.
    return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(f.x, f.z)),
            WrapDegrees(std::atan2(r.y, u.y))};
  }
  // Gimbal lock: y and z turn about the same axis, so put the whole turn into y.
  return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(-r.z, r.x)), 0.0f};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = axis.Normalized();
  if (unit.SqrMagnitude() == 0.0f) return identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float* degrees, Vector3* axis) const {
  const Quaternion q = Normalized();
  const float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (degrees != nullptr) *degrees = 2.0f * std::atan2(sinHalf, q.w) * kRad2Deg;
  if (axis != nullptr) {
    *axis = sinHalf > 1e-7f ? Vector3(q.x, q.y, q.z) / sinHalf : Vector3::right();
  }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) {
    platform::Log::Warning("Quaternion::LookRotation: forward vector is zero, using identity");
    return identity();
  }
  const Vector3 right = Vector3::Cross(up, f);
  if (right.SqrMagnitude() < kEpsilon * kEpsilon) return FromToRotation(Vector3::forward(), f);
  const Vector3 r = right.Normalized();
  // Crossing f with r replaces the caller's up by one at right angles to both, which FromBasis
  // needs; swapping the operands would flip it.
  return Normalize(FromBasis(r, Vector3::Cross(f, r), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) {
    platform::Log::Warning("Quaternion::FromToRotation: zero direction, using identity");
    return identity();
  }
  const float cosine = Vector3::Dot(a, b);
  // For opposite directions the cross product and 1 + cosine both approach zero, leaving no axis
  // to normalise, so any perpendicular serves for the half turn.
  if (cosine < -kSameRotationDot) return AngleAxis(180.0f, AnyPerpendicular(a));
  const Vector3 axis = Vector3::Cross(a, b);
  // The cross product has length sin(angle), which stands to 1 + cosine as sin(half) to cos(half),
  // so normalising gives the half-angle form without trigonometry. Forward to right gives (0, 1,
  // 0, 1), a quarter turn about up.
  return Normalize({axis.x, axis.y, axis.z, 1.0f + cosine});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength == 0.0f) return identity();
  // Dividing the conjugate by the squared length, not the length, keeps q times its inverse at
  // identity even when q is not unit length.
  return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / sqrLength);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation stays accurate for tiny angles, where acos(dot) does not.
  const Quaternion relative = Normalize(Inverse(a) * b);
  const float sinHalf =
      std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
  return 2.0f * std::atan2(sinHalf, std::fabs(relative.w)) * kRad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < kEpsilon) return identity();
  return Scaled(q, 1.0f / length);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = Dot(a, b);
  const Quaternion target = cosine < 0.0f ? Scaled(b, -1.0f) : b;
  cosine = std::fabs(cosine);
  // Nearly equal: the sine weights lose precision, and a straight blend is just as good.
  if (cosine > 0.9995f) return LerpUnclamped(a, target, t);
  const float theta = std::acos(Clamp(cosine, -1.0f, 1.0f));
  // cosine lies between 0 and 0.9995 here, so theta is at most 90 degrees and sinTheta stays clear
  // of zero for the divisions below. For theta = 60 degrees and t = 0.5 both weights are about
  // 0.577.
  const float sinTheta = std::sin(theta);
  const float weightA = std::sin((1.0f - t) * theta) / sinTheta;
  const float weightB = std::sin(t * theta) / sinTheta;
  return Normalize(Sum(Scaled(a, weightA), Scaled(target, weightB)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion target = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
  return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(target, t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Keeps a zero angle out of the division below. An angle of 90 degrees with a limit of 30 gives
  // t = 1/3; a negative limit gives a negative t and turns away.
  if (angle < 1e-4f) return to;
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// rotation must already be unit length, as the formula leaves out the division by its squared
// length.
Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  // v' = v + 2w(u x v) + 2u x (u x v), the expanded form of q v q*.
  const Vector3 u(rotation.x, rotation.y, rotation.z);
  const Vector3 t = Vector3::Cross(u, point) * 2.0f;
  return point + t * rotation.w + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
  return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
