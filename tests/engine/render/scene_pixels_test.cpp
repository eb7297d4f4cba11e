// Pixels the renderer draws for the scene, compared with what the camera math predicts.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class ScenePixelsTest : public RenderFixture {};

struct QuadPose {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

class QuadPoseTest : public RenderFixture, public ::testing::WithParamInterface<QuadPose> {};

// A texture of four quadrants (red lower left, green lower right, blue upper left, white upper
// right) on a quad at a known pose: each projected corner shows its own quadrant, the projected
// centre of each quadrant its colour, and points just outside the corners the clear colour.
TEST_P(QuadPoseTest, TexturedQuadCoversTheProjectedArea) {
  const QuadPose& pose = GetParam();
  Camera& camera = AddCamera({0.f, 0.f, -5.f}, Color::black());
  camera.orthographic = pose.orthographic;
  camera.orthographicSize = 1.f;
  auto texture =
      BlockTexture(32, 32, 2, 2, {Color::red(), Color::green(), Color::blue(), Color::white()});
  auto material = std::make_shared<Material>("Unlit/Texture");
  material->SetMainTexture(texture);
  GameObject& quad = AddQuad(material, pose.position, pose.scale);
  quad.transform().SetEulerAngles(pose.euler);
  const CapturedFrame frame = Frame();

  auto project = [&](Vector2 local) {
    return Vector2(
        camera.WorldToScreenPoint(quad.transform().TransformPoint({local.x, local.y, 0.f})));
  };
  const Vector2 centre = project({0.f, 0.f});
  const std::pair<Vector2, Color> corners[] = {{{-0.5f, -0.5f}, Color::red()},
                                               {{0.5f, -0.5f}, Color::green()},
                                               {{-0.5f, 0.5f}, Color::blue()},
                                               {{0.5f, 0.5f}, Color::white()}};
  for (const auto& [local, color] : corners) {
    const Vector2 corner = project(local);
    SCOPED_TRACE(::testing::Message() << pose.name << " corner " << local.x << ", " << local.y);
    // A pixel and a half inside the corner, towards the centre.
    const Vector2 inward = corner + (centre - corner).Normalized() * 2.f;
    EXPECT_TRUE(Near(Pixel(frame, inward), color, 8));
    EXPECT_TRUE(Near(Pixel(frame, project(local * 0.5f)), color));
    const Vector2 outward = corner + (corner - centre).Normalized() * 2.f;
    EXPECT_TRUE(Near(Pixel(frame, outward), Color::black()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, QuadPoseTest,
    ::testing::Values(
        QuadPose{"facing", false, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f}},
        QuadPose{"turned", false, {0.3f, -0.2f, 1.f}, {20.f, 35.f, 10.f}, {3.f, 2.f, 1.f}},
        QuadPose{"orthographic", true, {0.2f, 0.1f, 0.f}, {0.f, 0.f, 30.f}, {1.2f, 0.8f, 1.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePixelsTest, TheNearerOpaqueQuadHidesTheFartherWhateverTheOrder) {
  AddCamera({0.f, 0.f, -5.f});
  AddQuad(ColorMaterial(Color::red()), {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  AddQuad(ColorMaterial(Color::blue()), {0.f, 0.f, 2.f}, {4.f, 4.f, 1.f});
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 + 14, kHeight / 2), Color::blue()));
}

// Half-transparent quads blend farthest first whatever their order in the scene: red at half
// over blue at half over black gives (0.5, 0, 0.25).
TEST_F(ScenePixelsTest, TransparentQuadsBlendFarthestFirst) {
  AddCamera({0.f, 0.f, -5.f});
  auto red = ColorMaterial({1.f, 0.f, 0.f, 0.5f}, "Unlit/Transparent");
  auto blue = ColorMaterial({0.f, 0.f, 1.f, 0.5f}, "Unlit/Transparent");
  AddQuad(red, {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  AddQuad(blue, {0.f, 0.f, 1.f}, {2.f, 2.f, 1.f});
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {0.5f, 0.f, 0.25f, 1.f}));
}

TEST_F(ScenePixelsTest, AHigherRenderQueueDrawsLaterEvenWhenFarther) {
  AddCamera({0.f, 0.f, -5.f});
  auto near = ColorMaterial({1.f, 0.f, 0.f, 0.5f}, "Unlit/Transparent");
  auto far = ColorMaterial({0.f, 0.f, 1.f, 0.5f}, "Unlit/Transparent");
  far->renderQueue = 3100;
  AddQuad(near, {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  AddQuad(far, {0.f, 0.f, 1.f}, {2.f, 2.f, 1.f});
  // Without depth writes the far one, drawn last, lies over: blue half over (red half over black).
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {0.25f, 0.f, 0.5f, 1.f}));
}

TEST_F(ScenePixelsTest, CullingMaskHidesLayersTheCameraDoesNotSee) {
  Camera& camera = AddCamera({0.f, 0.f, -5.f});
  GameObject& quad = AddQuad(ColorMaterial(Color::green()), {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  quad.SetLayer(8);
  camera.cullingMask = ~(1 << 8);
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::black()));
  camera.cullingMask = 1 << 8;
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::green()));
}

// One camera draws into a render texture that a material of the other's quad shows.
TEST_F(ScenePixelsTest, RenderTextureDrawnByOneCameraIsAMaterialTextureOfAnother) {
  auto target = std::make_shared<RenderTexture>(32, 32);
  Camera& first = AddCamera({0.f, 0.f, -5.f}, Color::blue());
  first.targetTexture = target;
  first.depth = -1.f;
  first.cullingMask = 1 << 9;
  GameObject& seen = AddQuad(ColorMaterial(Color::yellow()), {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
  seen.SetLayer(9);

  Camera& second = AddCamera({0.f, 0.f, -5.f});
  second.cullingMask = 1;
  auto material = std::make_shared<Material>("Unlit/Texture");
  material->SetMainTexture(target);
  AddQuad(material, {0.f, 0.f, 0.f}, {4.f, 4.f, 1.f});

  CapturedFrame texturePixels;
  renderer().CaptureTexture(target, [&](const CapturedFrame& f) { texturePixels = f; });
  const CapturedFrame frame = Frame();
  // The render texture's middle (its yellow quad) at the screen's middle, its blue around it.
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), Color::yellow()));
  const Vector2 nearEdge(second.WorldToScreenPoint({-1.8f, 0.f, 0.f}));
  EXPECT_TRUE(Near(Pixel(frame, nearEdge), Color::blue()));
  // The read-back lands in the texture's own pixels too.
  ASSERT_EQ(texturePixels.width, 32);
  EXPECT_TRUE(Near(Pixel(texturePixels, 16, 16), Color::yellow()));
  EXPECT_TRUE(Near(target->GetPixels32()[0], Color::blue()));
}

// Pixels reach the device when Apply counts an update, and only then.
TEST_F(ScenePixelsTest, TexturePixelsAreUploadedWhenApplied) {
  AddCamera({0.f, 0.f, -5.f});
  auto texture = BlockTexture(4, 4, 1, 1, {Color::red()});
  auto material = std::make_shared<Material>("Unlit/Texture");
  material->SetMainTexture(texture);
  AddQuad(material, {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::red()));
  texture->SetPixels(std::vector<Color>(16, Color::green()));
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::red()));
  texture->Apply();
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::green()));
}

// The lit shader: a white quad lit head-on by a white directional light is white; lit from
// behind it shows the ambient light only.
TEST_F(ScenePixelsTest, StandardShaderIsLitByADirectionalLight) {
  AddCamera({0.f, 0.f, -5.f});
  AddQuad(ColorMaterial(Color::white(), "Standard"), {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  GameObject& lightObject = engine().CreateGameObject("Sun");
  Light& light = *lightObject.AddComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 0.8f;
  lightObject.transform().SetForward({0.f, 0.f, 1.f});
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {1.f, 1.f, 1.f, 1.f}));
  lightObject.transform().SetForward({0.f, 0.f, -1.f});
  EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {0.2f, 0.2f, 0.2f, 1.f}));
}

}  // namespace
}  // namespace engine::testing
