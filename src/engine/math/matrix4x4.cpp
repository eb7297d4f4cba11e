/*
 * Implements column-major matrix access, products, inversion, transform and projection builders,
 * and the decomposition of transforms. Translate, Rotate, Scale and LookAt all go through TRS,
 * whose columns are what GetPosition, GetRotation and GetLossyScale read back. Inverse and
 * Determinant share ComputeMinors, so they agree on which matrices are singular. The projection
 * builders test their parameters through Degenerate before dividing by them. A default-constructed
 * matrix is all zeros, so builders that start from one write only the entries that may be
 * non-zero.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/math_diagnostics.h"
#include "engine/math/mathf.h"
#include "platform/log.h"

namespace engine {
namespace {

// Clamps to the nearest end, -1 to 0 and 7 to 3, so the offsets computed from the result stay
// within the 16 floats.
int CheckedIndex(int index, std::string_view what) {
  if (index >= 0 && index < 4) return index;
  math_detail::ReportIndexOutOfRange(what, index);
  return index < 0 ? 0 : 3;
}

// The 2x2 minors of the top two rows (s) and bottom two rows (c), shared by the determinant
// and the inverse. Computed in double so that exactly singular float input gives exactly zero.
struct Minors {
  // Entries 0 to 5 take the column pairs 01, 02, 03, 12, 13 and 23, in the same order for s and c.
  // The determinant and the inverse depend on this order.
  double s[6];
  double c[6];
  double determinant;
};

Minors ComputeMinors(const Matrix4x4& matrix) {
  // Widens each element before multiplying, so the products are not rounded to float first.
  auto a = [&](int r, int c) { return static_cast<double>(matrix.m[c * 4 + r]); };
  Minors n{};
  n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  // Pairs each top minor with the bottom minor of the other two columns, such as s[0] (columns 01)
  // with c[5] (columns 23).
  n.determinant = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] -
                  n.s[4] * n.c[1] + n.s[5] * n.c[0];
  return n;
}

// Hands the condition back so that a caller can log and branch in a single if.
bool Degenerate(std::string_view name, bool degenerate) {
  if (degenerate) {
    platform::Log::Error(std::string("Matrix4x4::") + std::string(name) +
                         ": degenerate parameters, using identity");
  }
  return degenerate;
}

Vector3 Axis(const Matrix4x4& matrix, int column) { return Vector3(matrix.GetColumn(column)); }

}  // namespace

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 result;
  result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
  return result;
}

float& Matrix4x4::operator()(int row, int column) {
  return m[CheckedIndex(column, "Matrix4x4 column") * 4 + CheckedIndex(row, "Matrix4x4 row")];
}

float Matrix4x4::operator()(int row, int column) const {
  // Reuses the checked lookup of the non-const overload. Casting const away is harmless because
  // the reference is only read and copied out.
  return const_cast<Matrix4x4&>(*this)(row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const {
  const int c = CheckedIndex(index, "Matrix4x4 column");
  return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  const int c = CheckedIndex(index, "Matrix4x4 column");
  m[c * 4] = column.x;
  m[c * 4 + 1] = column.y;
  m[c * 4 + 2] = column.z;
  m[c * 4 + 3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
  const int r = CheckedIndex(index, "Matrix4x4 row");
  return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  const int r = CheckedIndex(index, "Matrix4x4 row");
  m[r] = row.x;
  m[4 + r] = row.y;
  m[8 + r] = row.z;
  m[12 + r] = row.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
  // With a bottom row of 0, 0, 0, 1 the divisor is 1 and changes nothing. A Perspective matrix
  // makes w equal to -z, so the divide shrinks distant points.
  const Vector4 result = *this * Vector4(point, 1.0f);
  return Vector3(result) / result.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
  return MultiplyVector(point) + Vector3(m[12], m[13], m[14]);
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  const Minors n = ComputeMinors(*this);
  // Checked before the division below; an overflowed or NaN determinant gets the same zero matrix
  // as a singular one.
  if (n.determinant == 0.0 || !std::isfinite(n.determinant)) return zero();
  auto a = [&](int r, int c) { return static_cast<double>(m[c * 4 + r]); };
  const double* s = n.s;
  const double* c = n.c;
  // This is the adjugate, already transposed, indexed by row and then column. Columns 0 and 1 are
  // built from the bottom minors c, columns 2 and 3 from the top minors s.
  const double inverse[4][4] = {{a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3],
                                 -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
                                 a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3],
                                 -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
                                {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1],
                                 a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
                                 -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1],
                                 a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
                                {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0],
                                 -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
                                 a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0],
                                 -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
                                {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0],
                                 a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
                                 -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0],
                                 a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]}};
  Matrix4x4 result;
  for (int r = 0; r < 4; ++r) {
    // The division is still done in double; values narrow to float only when stored.
    for (int col = 0; col < 4; ++col)
      result.m[col * 4 + r] = static_cast<float>(inverse[r][col] / n.determinant);
  }
  return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 result;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) result.m[r * 4 + c] = m[c * 4 + r];
  }
  return result;
}

float Matrix4x4::Determinant() const {
  return static_cast<float>(ComputeMinors(*this).determinant);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  // Normalising keeps the quaternion's length out of the axes, so their lengths come from scale
  // alone.
  const Quaternion q = rotation.Normalized();
  Matrix4x4 result;
  // Each of the first three columns is the image of a local axis, scaled before it is placed.
  // Their w of 0 keeps translation away from directions, while the position column has w 1.
  result.SetColumn(0, Vector4(q * Vector3::right() * scale.x, 0.0f));
  result.SetColumn(1, Vector4(q * Vector3::up() * scale.y, 0.0f));
  result.SetColumn(2, Vector4(q * Vector3::forward() * scale.z, 0.0f));
  result.SetColumn(3, Vector4(position, 1.0f));
  return result;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  return TRS(offset, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
  return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float cotangent = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  // A zero field of view makes the tangent 0 and the cotangent infinite, which the finiteness test
  // catches.
  if (Degenerate("Perspective", aspect == 0.0f || zNear == zFar || !std::isfinite(cotangent) ||
                                    cotangent == 0.0f)) {
    return identity();
  }
  Matrix4x4 result;
  result(0, 0) = cotangent / aspect;
  result(1, 1) = cotangent;
  // Maps depth so that, after the divide by w, near gives -1 and far gives 1. With near 1 and far
  // 3 the entries are -2 and -3: z -1 gives -1 over w 1, and z -3 gives 3 over w 3.
  result(2, 2) = (zFar + zNear) / (zNear - zFar);
  result(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Copies -z into w, which is positive for points in front of the viewer.
  result(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  if (Degenerate("Ortho", left == right || bottom == top || zNear == zFar)) return identity();
  Matrix4x4 result = identity();
  // Scale and offset together map each range onto -1..1: left 0 and right 10 give 0.2 and -1, so x
  // 0 lands on -1 and x 10 on 1.
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  // Negative because view space looks down -z, so z of -zNear lands on -1.
  result(2, 2) = -2.0f / (zFar - zNear);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear,
                             float zFar) {
  if (Degenerate("Frustum", left == right || bottom == top || zNear == zFar)) return identity();
  Matrix4x4 result;
  result(0, 0) = 2.0f * zNear / (right - left);
  // Shifts an off-centre volume and is 0 for a symmetric one. It multiplies z, so the shift
  // survives the divide by w: left -1, right 3, near 1 gives 0.5, and x 3 at z -1 becomes 1.5 -
  // 0.5 = 1.
  result(0, 2) = (right + left) / (right - left);
  result(1, 1) = 2.0f * zNear / (top - bottom);
  result(1, 2) = (top + bottom) / (top - bottom);
  result(2, 2) = -(zFar + zNear) / (zFar - zNear);
  result(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  result(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::GetPosition() const { return {m[12], m[13], m[14]}; }

// Only the forward and up columns are read, so flipping the sign of the x axis leaves the result
// unchanged.
Quaternion Matrix4x4::GetRotation() const {
  // LookRotation re-orthonormalises, so rounding in the axes does not leak into the rotation.
  return Quaternion::LookRotation(Axis(*this, 2), Axis(*this, 1));
}

// Lengths carry no sign, so a scale of -2 reads back as 2.
Vector3 Matrix4x4::GetLossyScale() const {
  return {Axis(*this, 0).Magnitude(), Axis(*this, 1).Magnitude(), Axis(*this, 2).Magnitude()};
}

bool Matrix4x4::ValidTRS() const {
  // Must run first: NaN makes the length and shear comparisons below false, so a NaN axis would
  // otherwise pass them.
  for (float value : m) {
    if (!std::isfinite(value)) return false;
  }
  // Compared exactly, since TRS writes these four entries as literal 0 and 1.
  if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return false;
  const Vector3 axes[3] = {Axis(*this, 0), Axis(*this, 1), Axis(*this, 2)};
  for (const Vector3& axis : axes) {
    if (axis.SqrMagnitude() < kEpsilon * kEpsilon) return false;
  }
  // Shear shows up as a dot product that is large relative to the axis lengths.
  for (int i = 0; i < 3; ++i) {
    // The modulo pairs the axes as 0-1, 1-2 and 2-0.
    const Vector3& a = axes[i];
    const Vector3& b = axes[(i + 1) % 3];
    // Multiplying by both lengths turns the limit into one on the cosine of the angle, so large
    // and small scales are judged alike.
    if (std::fabs(Vector3::Dot(a, b)) > 1e-4f * a.Magnitude() * b.Magnitude()) return false;
  }
  return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      // Row r of a meets column c of b, which is why b acts first on a column vector.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
      result.m[c * 4 + r] = sum;
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& matrix, const Vector4& v) {
  const float* m = matrix.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
  // Goes through GetRow because memory order would print the matrix transposed.
  for (int r = 0; r < 4; ++r)
    out << (r == 0 ? "[" : " ") << matrix.GetRow(r) << (r == 3 ? "]" : "\n");
  return out;
}

}  // namespace engine
