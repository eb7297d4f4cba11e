#pragma once

#include <iosfwd>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// Column-major 4x4 matrix acting on column vectors: element (row r, column c) is m[c * 4 + r],
// and (A * B) * v applies B first. View space looks down -z; projections produce OpenGL clip
// space, where visible depth runs from -w (near) to +w (far).
struct Matrix4x4 {
  float m[16] = {};

  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 identity();

  // Rows and columns 0..3; other indices are logged and clamped into range.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;

  Vector4 GetColumn(int index) const;
  void SetColumn(int index, const Vector4& column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, const Vector4& row);

  // Full product with w = 1 followed by the divide by w (for projections).
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform of a point: ignores the bottom row.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Direction transform: ignores translation and the bottom row.
  Vector3 MultiplyVector(const Vector3& vector) const;

  // General inverse; the zero matrix when the matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;

  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);

  // Projections; degenerate parameters (zero-sized volume, zero aspect or field of view, near ==
  // far) are logged and give identity.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Off-axis perspective; the edges are measured on the near plane.
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear,
                           float zFar);
  // Transform of an object at `from` whose forward points at `to` (not a view matrix).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  // Decomposition of a TRS matrix with positive scale.
  Vector3 GetPosition() const;
  Quaternion GetRotation() const;
  Vector3 GetLossyScale() const;
  // True for a finite affine matrix whose three axes are non-zero and mutually perpendicular.
  bool ValidTRS() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, const Vector4& vector);

// Prints row by row.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
