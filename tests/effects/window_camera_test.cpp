// A window camera turns a screen rectangle into a hole: what lies behind it, on a layer only the
// window camera draws, shows through the rectangle from wherever the main camera stands.
#include "effects/projection/window_camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "effects/projection/projection_matrix.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_texture.h"
#include "platform/capture_log_sink.h"

namespace effects_test {
namespace {

using engine::Vector3;

constexpr int kStageLayer = 8;

class WindowCameraTest : public engine::testing::RenderFixture {
 protected:
  // A 4 x 2 screen facing the main camera, a red square 2 units behind it and a green backdrop
  // further back, both on the stage layer the main camera leaves out.
  void SetUpScene() {
    eye_ = &AddCamera({0.f, 0.f, -3.f});
    eye_->gameObject().SetTag(engine::Camera::kMainCameraTag);
    eye_->cullingMask = ~(1 << kStageLayer);
    screen_ = &engine().CreateGameObject("Screen");
    screen_->transform().SetEulerAngles({-90.f, 0.f, 0.f});
    screen_->transform().SetLocalScale({0.4f, 1.f, 0.2f});
    screen_->AddComponent<engine::MeshFilter>()->sharedMesh =
        engine::PrimitiveMeshOf(engine::PrimitiveShape::Plane);
    screen_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>("Unlit/Texture"));
    AddQuad(ColorMaterial(engine::Color::red()), kSquare, {0.6f, 0.6f, 1.f}).SetLayer(kStageLayer);
    AddQuad(ColorMaterial(engine::Color::green()), {0.f, 0.f, 6.f}, {40.f, 40.f, 1.f})
        .SetLayer(kStageLayer);
    window_ = &AddCamera({5.f, 5.f, 5.f}, engine::Color::blue());
    window_->depth = -1;
    window_->cullingMask = 1 << kStageLayer;
    window_->gameObject().AddComponent<ProjectionMatrix>()->projectionScreen = screen_;
    window_->gameObject().AddComponent<WindowCamera>();
  }
  engine::Color32 Seen(const engine::CapturedFrame& frame, const Vector3& world) {
    const Vector3 point = eye_->WorldToScreenPoint(world);
    return Pixel(frame, {point.x, point.y});
  }
  static constexpr Vector3 kSquare{1.f, 0.5f, 2.f};
  engine::Camera* eye_ = nullptr;
  engine::Camera* window_ = nullptr;
  engine::GameObject* screen_ = nullptr;
};

TEST_F(WindowCameraTest, TheScreenShowsTheStageWhereItLiesBehindTheHoleFromEveryEye) {
  SetUpScene();
  for (const Vector3 eye : {Vector3{0.f, 0.f, -3.f}, Vector3{-1.5f, -0.8f, -2.5f}}) {
    SCOPED_TRACE(::testing::Message() << eye.x << ", " << eye.y << ", " << eye.z);
    eye_->transform().SetPosition(eye);
    Frame();  // the window camera follows the eye before the frame it draws for
    const engine::CapturedFrame frame = Frame();
    EXPECT_EQ(window_->transform().position(), eye);
    EXPECT_TRUE(engine::testing::Near(Seen(frame, kSquare), engine::Color::red()));
    // Beside the square through the hole: the backdrop, seen with the same perspective.
    EXPECT_TRUE(engine::testing::Near(Seen(frame, kSquare + Vector3{0.6f, 0.f, 0.f}),
                                      engine::Color::green(), 8));
    // Outside the hole (the frame's corner) the stage is not drawn.
    EXPECT_TRUE(engine::testing::Near(Pixel(frame, 1, 1), engine::Color::black()));
  }
}

TEST_F(WindowCameraTest, TheTextureTakesTheScreensShapeAndTheScreenShowsIt) {
  SetUpScene();
  Frame();
  ASSERT_NE(window_->targetTexture, nullptr);
  EXPECT_EQ(window_->targetTexture->width(), 512);
  EXPECT_EQ(window_->targetTexture->height(), 256);
  EXPECT_EQ(screen_->GetComponent<engine::Renderer>()->material()->GetTexture("_MainTex"),
            window_->targetTexture);
}

TEST_F(WindowCameraTest, AScreenWithoutARendererIsAnErrorAndTheCameraDrawsToTheScreen) {
  SetUpScene();
  engine::GameObject& bare = engine().CreateGameObject("Bare screen");
  window_->GetComponent<ProjectionMatrix>()->projectionScreen = &bare;
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  Frame();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "WindowCamera on 'Camera' needs"));
  EXPECT_EQ(window_->targetTexture, nullptr);
}

}  // namespace
}  // namespace effects_test
