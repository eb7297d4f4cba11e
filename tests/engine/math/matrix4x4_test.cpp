/*
 * Checks Matrix4x4 from its storage layout up to complete camera transforms. Later tests lean on
 * the earlier rules: column-major storage, column vectors with the right operand applied first,
 * and a view space that looks down -z with clip depth from -1 to 1. Expected values come from
 * geometry, such as plane corners, or from a second route to the same matrix. Where bad input is
 * expected to be logged, a capture sink counts the errors.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/math/mathf.h"
#include "math_expectations.h"
#include "platform/capture_log_sink.h"

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Shared by the composition, inverse and decomposition tests. Keep the scales above zero: a zero
// scale has no inverse and loses the rotation, and a negative one cannot be told apart from other
// mixes of mirroring and rotation.
const TrsCase kTransforms[] = {
    {Vector3::zero(), Quaternion::identity(), Vector3::one()},
    {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 2, 2}},
    {{-10, 0.5f, 7}, Quaternion::Euler(-80, 190, 10), {0.1f, 3, 1}},
    {{100, -200, 50}, Quaternion::AngleAxis(180, {1, 1, 0}), {5, 0.25f, 0.5f}},
};

TEST(Matrix4x4Test, StorageIsColumnMajor) {
  // Element (row, column) sits at m[column * 4 + row], so the translation in column 3 fills m[12]
  // to m[14].
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_FLOAT_EQ(t.m[12], 1.0f);
  EXPECT_FLOAT_EQ(t.m[13], 2.0f);
  EXPECT_FLOAT_EQ(t.m[14], 3.0f);
  EXPECT_FLOAT_EQ(t(0, 3), 1.0f);
  EXPECT_FLOAT_EQ(t(2, 3), 3.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 move = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up()));
  // Turn forward to right, then move: (11, 0, 0). The other order turns the moved point.
  EXPECT_TRUE(Near((move * turn).MultiplyPoint3x4(Vector3::forward()), Vector3(11, 0, 0)));
  // Moving first gives (10, 0, 1), and the quarter turn about up then takes x to -z and z to x:
  // (1, 0, -10).
  EXPECT_TRUE(Near((turn * move).MultiplyPoint3x4(Vector3::forward()), Vector3(1, 0, -10)));
  // The w of 1 lets the translation act; with 0 only the turn would apply.
  EXPECT_TRUE(Near(Vector3(move * turn * Vector4(Vector3::forward(), 1.0f)), Vector3(11, 0, 0)));
}

TEST(Matrix4x4Test, TrsMatchesScaleThenRotateThenTranslate) {
  for (const auto& c : kTransforms) {
    // The components differ in size and sign, so a swapped axis or a lost sign changes the result.
    const Vector3 p(0.5f, -1.5f, 2.0f);
    const Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, p);
    EXPECT_TRUE(
        Near(Matrix4x4::TRS(c.position, c.rotation, c.scale).MultiplyPoint3x4(p), expected, 1e-3f));
    EXPECT_TRUE(Near(Matrix4x4::TRS(c.position, c.rotation, c.scale),
                     Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                         Matrix4x4::Scale(c.scale)));
  }
}

TEST(Matrix4x4Test, TrsTimesItsInverseIsIdentity) {
  for (const auto& c : kTransforms) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    // Checked from both sides, as the inverse has to undo the matrix in either order.
    EXPECT_TRUE(Near(trs * trs.Inverse(), Matrix4x4::identity())) << c.position;
    EXPECT_TRUE(Near(trs.Inverse() * trs, Matrix4x4::identity())) << c.position;
  }
}

TEST(Matrix4x4Test, InverseHandlesProjectiveMatrices) {
  // The bottom row of a projection is not (0, 0, 0, 1), so a shortcut that inverts just rotation,
  // scale and translation would fail here.
  const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  EXPECT_TRUE(Near(projection * projection.Inverse(), Matrix4x4::identity(), 1e-3f));
  Matrix4x4 dense;
  // Listed in storage order: the first four numbers are column 0, not row 0.
  const float values[16] = {2, -1, 0, 3, 1, 4, -2, 0.5f, 0, 1, 5, -1, 2, 0, 1, 1};
  for (int i = 0; i < 16; ++i) dense.m[i] = values[i];
  EXPECT_TRUE(Near(dense * dense.Inverse(), Matrix4x4::identity()));
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
  Matrix4x4 repeatedRow = Matrix4x4::identity();
  // Row 1 becomes (2, 0, 0, 0), a multiple of row 0, which makes the determinant 0 although no row
  // is empty.
  repeatedRow.SetRow(1, repeatedRow.GetRow(0) * 2.0f);
  const Matrix4x4 singular[] = {Matrix4x4::Scale({1, 0, 1}), Matrix4x4::zero(), repeatedRow};
  for (const Matrix4x4& m : singular) {
    EXPECT_FLOAT_EQ(m.Determinant(), 0.0f);
    // Tolerance 0: a singular matrix gives the zero matrix itself, not merely something small.
    EXPECT_TRUE(Near(m.Inverse(), Matrix4x4::zero(), 0.0f)) << m;
  }
}

TEST(Matrix4x4Test, DeterminantTracksVolumeAndHandedness) {
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-4f);
  // Mirroring one axis keeps the volume and flips the sign.
  EXPECT_NEAR(Matrix4x4::Scale({-1, 1, 1}).Determinant(), -1.0f, 1e-6f);
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
  const Matrix4x4 b = Matrix4x4::Perspective(70, 1.0f, 1.0f, 10.0f);
  // Determinants multiply. For a that is 2 * 0.5 * 3 = 3, as rotation and translation do not
  // change volume.
  EXPECT_NEAR((a * b).Determinant(), a.Determinant() * b.Determinant(), 1e-3f);
  EXPECT_NEAR(a.Transpose().Determinant(), a.Determinant(), 1e-4f);
}

// fov is the full vertical angle in degrees, and aspect is width over height.
struct PerspectiveCase {
  float fov;
  float aspect;
  float zNear;
  float zFar;
};

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanesToMinusOneAndOne) {
  const PerspectiveCase cases[] = {
      {60, 16.0f / 9.0f, 0.3f, 1000}, {90, 1, 1, 10}, {30, 0.5f, 0.01f, 50}};
  for (const auto& c : cases) {
    const Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
    // View space looks down -z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -c.zNear}).z, -1.0f, 1e-4f) << c.fov;
    // MultiplyPoint divides by w, which is what brings the far plane to 1.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -c.zFar}).z, 1.0f, 1e-3f) << c.fov;
    // The top-right corner of the near plane lands on the clip corner.
    const float halfHeight = c.zNear * std::tan(c.fov * 0.5f * kDeg2Rad);
    // Half the width is half the height times the aspect.
    EXPECT_TRUE(Near(p.MultiplyPoint({halfHeight * c.aspect, halfHeight, -c.zNear}),
                     Vector3(1, 1, -1), 1e-3f));
    // Clip w is the distance in front of the camera.
    EXPECT_NEAR((p * Vector4(0, 0, -5, 1)).w, 5.0f, 1e-5f);
  }
}

TEST(Matrix4x4Test, SymmetricFrustumEqualsPerspectiveAndOffAxisCornersMapToClipCorners) {
  const float zNear = 0.5f;
  // 30 degrees is half of the 60 used for Perspective below, and the factor 2 on the sides is its
  // aspect.
  const float halfHeight = zNear * std::tan(30.0f * kDeg2Rad);
  EXPECT_TRUE(
      Near(Matrix4x4::Frustum(-halfHeight * 2, halfHeight * 2, -halfHeight, halfHeight, zNear, 100),
           Matrix4x4::Perspective(60, 2, zNear, 100)));
  const Matrix4x4 f = Matrix4x4::Frustum(-0.1f, 0.3f, -0.2f, 0.05f, zNear, 20);
  EXPECT_TRUE(Near(f.MultiplyPoint({-0.1f, -0.2f, -zNear}), Vector3(-1, -1, -1)));
  // The side limits are given on the near plane and widen with distance: at depth 20 they are 20 /
  // 0.5 = 40 times as large.
  EXPECT_TRUE(Near(f.MultiplyPoint({0.3f * 40, 0.05f * 40, -20}), Vector3(1, 1, 1), 1e-3f));
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheClipCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, -0.5f}), Vector3(-1, -1, -1)));
  EXPECT_TRUE(Near(o.MultiplyPoint({6, 3, -10}), Vector3(1, 1, 1)));
  // The middle of the box, (-4 + 6) / 2 = 1, (-1 + 3) / 2 = 1 and -(0.5 + 10) / 2 = -5.25, lands
  // on the origin.
  EXPECT_TRUE(Near(o.MultiplyPoint({1, 1, -5.25f}), Vector3(0, 0, 0)));
}

TEST(Matrix4x4Test, DegenerateProjectionsAreLoggedAndGiveIdentity) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  // Has to be in place before the matrices are built, since the errors are logged while they are
  // made.
  platform::ScopedLogSink scoped(sink);
  // Each has an extent of zero that would be divided by: the aspect, the depth range, the angle,
  // the width and the height.
  const Matrix4x4 degenerate[] = {
      Matrix4x4::Perspective(60, 0, 1, 10),  Matrix4x4::Perspective(60, 1, 5, 5),
      Matrix4x4::Perspective(0, 1, 1, 10),   Matrix4x4::Ortho(1, 1, 0, 1, 0, 1),
      Matrix4x4::Frustum(0, 1, 2, 2, 1, 10),
  };
  for (const Matrix4x4& m : degenerate) EXPECT_TRUE(Near(m, Matrix4x4::identity(), 0.0f));
  // One error for each of the five matrices.
  EXPECT_EQ(sink->Messages(platform::LogLevel::Error).size(), 5u);
  EXPECT_TRUE(
      sink->Contains(platform::LogLevel::Error, "Matrix4x4::Perspective: degenerate parameters"));
}

TEST(Matrix4x4Test, CameraViewMatrixPutsWhatTheCameraSeesInFrontAtNegativeZ) {
  const Vector3 position(3, 1, -4);
  const Quaternion rotation = Quaternion::Euler(20, -60, 5);
  // The inverse takes world points into the camera's own space, where forward is +z. The flip
  // comes after it, being on the left, and turns that into the -z the projections expect.
  const Matrix4x4 view =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(position, rotation, Vector3::one()).Inverse();
  // Built from camera-space coordinates, so the view matrix should return the same numbers with z
  // negated.
  const Vector3 ahead = position + rotation * Vector3(0.5f, 0.25f, 5.0f);
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(ahead), Vector3(0.5f, 0.25f, -5.0f)));
  // At depth 5 half the view is 5 * tan(30) = 2.89 high, so x is about 0.17 and y about 0.09.
  const Vector3 clip =
      Matrix4x4::Perspective(60, 1, 0.3f, 100).MultiplyPoint(view.MultiplyPoint3x4(ahead));
  EXPECT_GT(clip.x, 0.0f);  // right of the camera stays right on screen
  EXPECT_GT(clip.y, 0.0f);
  EXPECT_GT(clip.z, -1.0f);
  EXPECT_LT(clip.z, 1.0f);
}

TEST(Matrix4x4Test, DecomposesTrsBackIntoPositionRotationAndScale) {
  for (const auto& c : kTransforms) {
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    EXPECT_TRUE(Near(trs.GetPosition(), c.position));
    // Compared as rotations, because q and -q turn alike and the matrix cannot tell which one it
    // was built from.
    EXPECT_TRUE(SameRotation(trs.GetRotation(), c.rotation, 0.02f)) << c.position;
    EXPECT_TRUE(Near(trs.GetLossyScale(), c.scale));
    EXPECT_TRUE(trs.ValidTRS());
  }
}

TEST(Matrix4x4Test, LookAtPlacesTheObjectAndAimsItsForwardAtTheTarget) {
  const Vector3 from(1, 2, 3);
  const Vector3 to(-4, 0, 10);
  const Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up());
  EXPECT_TRUE(Near(look.GetPosition(), from));
  // Forward, stretched to the distance between the points, has to end on the target; this checks
  // direction and unit scale together.
  EXPECT_TRUE(
      Near(look.MultiplyPoint3x4(Vector3::forward() * Vector3::Distance(from, to)), to, 1e-3f));
  // Looking downwards tilts the up axis, but it must still point upwards, which rules out a result
  // rolled upside down.
  EXPECT_GT(look.MultiplyVector(Vector3::up()).y, 0.0f);
}

TEST(Matrix4x4Test, PointAndVectorProductsIgnoreTheRightParts) {
  Matrix4x4 m = Matrix4x4::TRS({5, 6, 7}, Quaternion::identity(), {2, 2, 2});
  m.SetRow(3, {0, 0, 1, 1});  // projective bottom row
  // Neither translation nor bottom row counts here, so just the scale of 2 shows.
  EXPECT_TRUE(Near(m.MultiplyVector({1, 1, 1}), Vector3(2, 2, 2)));
  // Adds the translation, 2 + 5 = 7 in x, and leaves the bottom row out.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 1, 1}), Vector3(7, 8, 9)));
  EXPECT_TRUE(Near(m.MultiplyPoint({1, 1, 1}), Vector3(3.5f, 4, 4.5f)));  // divided by w = 2
}

struct ValidTrsCase {
  const char* name;
  Matrix4x4 matrix;
  bool expected;
};

// The y axis becomes (0.5, 1, 0), no longer at a right angle to x. Rotation and scale alone cannot
// produce that.
Matrix4x4 Sheared() {
  Matrix4x4 m = Matrix4x4::identity();
  m(0, 1) = 0.5f;
  return m;
}

Matrix4x4 WithNaN() {
  Matrix4x4 m = Matrix4x4::identity();
  // m[13] is the y translation: the rotation and scale part stays valid, so the position has to be
  // checked too.
  m.m[13] = std::numeric_limits<float>::quiet_NaN();
  return m;
}

TEST(Matrix4x4Test, ValidTrsRejectsWhatCannotBeDecomposed) {
  const ValidTrsCase cases[] = {
      {"identity", Matrix4x4::identity(), true},
      {"rotated and scaled", Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 4, 9}),
       true},
      {"projection", Matrix4x4::Perspective(60, 1, 1, 10), false},
      {"shear", Sheared(), false},
      {"zero scale", Matrix4x4::Scale({1, 0, 1}), false},
      {"not finite", WithNaN(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.matrix.ValidTRS(), c.expected) << c.name;
}

TEST(Matrix4x4Test, RowAndColumnAccessRoundTripAndBadIndicesAreLogged) {
  Matrix4x4 m;
  m.SetColumn(1, {1, 2, 3, 4});
  // Overwrites row 2 of column 1 as well, which is why that column reads 1, 2, 8, 4 below.
  m.SetRow(2, {9, 8, 7, 6});
  EXPECT_EQ(m.GetColumn(1), Vector4(1, 2, 8, 4));
  EXPECT_EQ(m.GetRow(2), Vector4(9, 8, 7, 6));
  // Transposing only moves elements, so nothing may be lost to rounding.
  EXPECT_TRUE(Near(m.Transpose().Transpose(), m, 0.0f));
  EXPECT_EQ(m.Transpose().GetRow(1), m.GetColumn(1));

  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  // Column 4 is logged and falls back to the nearest valid one, 3.
  EXPECT_EQ(m.GetColumn(4), m.GetColumn(3));
  // Row -1 is treated as row 0, so the write lands in m[0] instead of outside the array.
  m(-1, 0) = 42.0f;
  EXPECT_FLOAT_EQ(m.m[0], 42.0f);
  // One error for each bad index; the valid accesses add none.
  EXPECT_EQ(sink->Messages(platform::LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace engine
