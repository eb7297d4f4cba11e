// The off-axis projection through a screen rectangle: the frustum's numbers and where the
// screen's corners land when drawn.
#include "effects/projection/projection_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/primitive_mesh.h"
#include "engine/render/render_fixture.h"

namespace effects_test {
namespace {

using engine::Vector3;

constexpr Vector3 kPa{-5.f, 0.f, -5.f};
constexpr Vector3 kPb{5.f, 0.f, -5.f};
constexpr Vector3 kPc{-5.f, 0.f, 5.f};

TEST(ProjectionMatrixMath, AnEyeOnTheCentreNormalGivesASymmetricFrustum) {
  const auto frustum = ProjectionMatrix::Compute(kPa, kPb, kPc, {0.f, 7.f, 0.f}, 0.3f, 100.f);
  EXPECT_NEAR(frustum.left, -frustum.right, 1e-5);
  EXPECT_NEAR(frustum.bottom, -frustum.top, 1e-5);
  EXPECT_NEAR(frustum.projection(0, 2), 0.f, 1e-6);
  EXPECT_NEAR(frustum.projection(1, 2), 0.f, 1e-6);
  EXPECT_FLOAT_EQ(frustum.projection(3, 2), -1.f);
  EXPECT_FLOAT_EQ(frustum.projection(2, 2), (0.3f + 100.f) / (0.3f - 100.f));
  EXPECT_FLOAT_EQ(frustum.projection(2, 3), 2.f * 0.3f * 100.f / (0.3f - 100.f));
  // The view looks from the eye down the screen's normal: the centre lies straight ahead.
  const Vector3 centre = frustum.view.MultiplyPoint3x4(Vector3::zero());
  EXPECT_NEAR(centre.x, 0.f, 1e-5);
  EXPECT_NEAR(centre.y, 0.f, 1e-5);
  EXPECT_NEAR(centre.z, -7.f, 1e-5);
}

// At height d, moved by a along the screen's right: P[0,0] = d / 5 whatever a is, P[0,2] = -a / 5.
TEST(ProjectionMatrixMath, MovingAlongTheScreenShearsTheFrustum) {
  const float d = 4.f;
  for (float a : {0.f, 1.5f, -3.f}) {
    SCOPED_TRACE(a);
    const auto frustum = ProjectionMatrix::Compute(kPa, kPb, kPc, {a, d, 0.f}, 0.3f, 100.f);
    EXPECT_NEAR(frustum.projection(0, 0), d / 5.f, 1e-5);
    EXPECT_NEAR(frustum.projection(0, 2), -a / 5.f, 1e-5);
  }
}

TEST(ProjectionMatrixMath, PortraitFieldOfViewIsTheLandscapeOneOverTheAspect) {
  const Vector3 eye{0.f, 10.f, 0.f};
  const float landscape = ProjectionMatrix::EstimatedFieldOfView(kPa, kPb, kPc, eye, 1.5f);
  EXPECT_NEAR(landscape, std::atan(20.f / (kPa - eye).Magnitude()) * 57.29578f, 1e-4);
  EXPECT_NEAR(ProjectionMatrix::EstimatedFieldOfView(kPa, kPb, kPc, eye, 0.5f), 2.f * landscape,
              1e-4);
}

class ProjectionMatrixTest : public engine::testing::RenderFixture {
 protected:
  // A turned, scaled screen rectangle showing four coloured quadrants, and a camera beside it.
  void SetUpScene() {
    screen_ = &engine().CreateGameObject("Projection screen");
    screen_->transform().SetPosition({0.5f, -0.2f, 3.f});
    screen_->transform().SetEulerAngles({-80.f, 10.f, 0.f});
    screen_->transform().SetLocalScale({0.3f, 1.f, 0.2f});
    screen_->AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::PrimitiveMeshOf(engine::PrimitiveShape::Plane);
    auto material = std::make_shared<engine::Material>("Unlit/Texture");
    material->SetMainTexture(BlockTexture(32, 32, 2, 2,
                                          {engine::Color::red(), engine::Color::green(),
                                           engine::Color::blue(), engine::Color::white()}));
    screen_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    camera_ = &AddCamera({-1.2f, 0.6f, -2.f}, engine::Color::black());
    projection_ = camera_->gameObject().AddComponent<ProjectionMatrix>();
    projection_->projectionScreen = screen_;
  }
  static bool Same(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
  }
  engine::GameObject* screen_ = nullptr;
  engine::Camera* camera_ = nullptr;
  ProjectionMatrix* projection_ = nullptr;
};

// Wherever the eye stands, the screen rectangle fills the view: each corner of the frame shows
// its own quadrant of the rectangle, and the corners project onto the frame's corners.
TEST_F(ProjectionMatrixTest, TheScreensCornersLandOnTheFramesCorners) {
  SetUpScene();
  for (const Vector3 eye : {Vector3{-1.2f, 0.6f, -2.f}, Vector3{2.f, -1.f, -1.f}}) {
    SCOPED_TRACE(::testing::Message() << eye.x << ", " << eye.y << ", " << eye.z);
    camera_->transform().SetPosition(eye);
    const engine::CapturedFrame frame = Frame();
    const std::pair<Vector3, engine::Color> corners[] = {{kPa, engine::Color::red()},
                                                         {kPb, engine::Color::green()},
                                                         {kPc, engine::Color::blue()},
                                                         {{5.f, 0.f, 5.f}, engine::Color::white()}};
    for (const auto& [local, color] : corners) {
      const Vector3 world = screen_->transform().TransformPoint(local);
      const Vector3 viewport = camera_->WorldToViewportPoint(world);
      EXPECT_NEAR(viewport.x, local.x > 0 ? 1.f : 0.f, 1e-4);
      EXPECT_NEAR(viewport.y, local.z > 0 ? 1.f : 0.f, 1e-4);
      const int x = local.x > 0 ? kWidth - 2 : 1;
      const int y = local.z > 0 ? kHeight - 2 : 1;
      EXPECT_TRUE(engine::testing::Near(Pixel(frame, x, y), color));
    }
  }
}

TEST_F(ProjectionMatrixTest, WithoutAScreenTheCameraKeepsItsMatrices) {
  SetUpScene();
  Frame();
  const engine::Matrix4x4 projection = camera_->projectionMatrix();
  projection_->projectionScreen = nullptr;
  camera_->transform().SetPosition({3.f, 3.f, 3.f});
  Frame();
  EXPECT_TRUE(Same(camera_->projectionMatrix(), projection));
}

// The estimate turns the camera towards the screen's centre and sets a field of view covering
// it; the matrices stay the frustum's.
TEST_F(ProjectionMatrixTest, TheEstimateTurnsTheCameraButLeavesTheMatrices) {
  SetUpScene();
  projection_->estimateViewFrustum = false;
  Frame();
  const engine::Matrix4x4 exact = camera_->projectionMatrix();
  const float fieldOfView = camera_->fieldOfView;
  projection_->estimateViewFrustum = true;
  Frame();
  EXPECT_TRUE(Same(camera_->projectionMatrix(), exact));
  EXPECT_NE(camera_->fieldOfView, fieldOfView);
  const Vector3 towardsCentre =
      (screen_->transform().position() - camera_->transform().position()).Normalized();
  EXPECT_GT(Vector3::Dot(camera_->transform().forward(), towardsCentre), 0.999f);
}

}  // namespace
}  // namespace effects_test
