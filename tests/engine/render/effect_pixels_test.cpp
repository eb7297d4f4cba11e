// Pixels of the drawing the scene effects build on (stencil masks, face culling by material, the
// panorama shader, command buffers with the chroma-key shader), compared with the camera math.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/command_buffer.h"
#include "engine/render/primitive_mesh.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class EffectPixelsTest : public RenderFixture {
 protected:
  // A doorway that only marks the stencil with 1, drawn before the opaque geometry.
  static std::shared_ptr<Material> DoorwayMaterial(int cullMode = 2) {
    auto material = ColorMaterial(Color::white());
    material->renderQueue = Material::kGeometryQueue - 10;
    material->SetInt("_StencilComp", 8);
    material->SetInt("_StencilRef", 1);
    material->SetInt("_StencilWrite", 1);
    material->SetInt("_ColorMask", 0);
    material->SetInt("_ZWrite", 0);
    material->SetInt("_CullMode", cullMode);
    return material;
  }
  // Hidden-world geometry tested against the doorway's mark.
  static std::shared_ptr<Material> HiddenMaterial(int compare, Color color = Color::blue()) {
    auto material = ColorMaterial(color);
    material->SetInt("_StencilComp", compare);
    material->SetInt("_StencilRef", 1);
    return material;
  }
};

struct StencilCase {
  const char* name;
  int compare;
  bool insideDoorway;
  bool outsideDoorway;
};

class StencilCompareTest : public EffectPixelsTest,
                           public ::testing::WithParamInterface<StencilCase> {};

// A 2 x 2 doorway at z = 0 in front of a large blue wall at z = 2 drawn against the mark; the
// clear colour is red. Where the wall shows follows the comparison.
TEST_P(StencilCompareTest, HiddenGeometryDrawsWhereTheComparisonWithTheMarkPasses) {
  const StencilCase& c = GetParam();
  AddCamera({0.f, 0.f, -5.f}, Color::red());
  AddQuad(DoorwayMaterial(), {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
  AddQuad(HiddenMaterial(c.compare), {0.f, 0.f, 2.f}, {20.f, 20.f, 1.f});
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(
      Near(Pixel(frame, kWidth / 2, kHeight / 2), c.insideDoorway ? Color::blue() : Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, 3, 3), c.outsideDoorway ? Color::blue() : Color::red()));
}

INSTANTIATE_TEST_SUITE_P(Comparisons, StencilCompareTest,
                         ::testing::Values(StencilCase{"never", 1, false, false},
                                           StencilCase{"equal", 3, true, false},
                                           StencilCase{"notEqual", 6, false, true},
                                           StencilCase{"always", 8, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hidden wall fills the doorway exactly where its outline projects: along the middle row and
// column the first red pixel lies within one pixel of the projected edge.
TEST_F(EffectPixelsTest, DoorwayOutlineLiesWhereThePlaneProjects) {
  Camera& camera = AddCamera({0.3f, -0.2f, -4.f}, Color::red());
  GameObject& doorway = AddQuad(DoorwayMaterial(), {0.f, 0.f, 0.f}, {2.f, 1.6f, 1.f});
  doorway.transform().SetEulerAngles({0.f, 25.f, 0.f});
  AddQuad(HiddenMaterial(3), {0.f, 0.f, 3.f}, {40.f, 40.f, 1.f});
  const CapturedFrame frame = Frame();

  const Vector3 centre = camera.WorldToScreenPoint(doorway.transform().position());
  const int row = static_cast<int>(centre.y);
  const int column = static_cast<int>(centre.x);
  auto blue = [&](int x, int y) { return Near(Pixel(frame, x, y), Color::blue(), 40); };
  auto edge = [&](Vector3 local) {
    return camera.WorldToScreenPoint(doorway.transform().TransformPoint(local));
  };
  int right = column;
  while (right + 1 < kWidth && blue(right + 1, row)) ++right;
  int left = column;
  while (left > 0 && blue(left - 1, row)) --left;
  int top = row;
  while (top + 1 < kHeight && blue(column, top + 1)) ++top;
  int bottom = row;
  while (bottom > 0 && blue(column, bottom - 1)) --bottom;
  // The screen row through the centre meets the turned doorway's sides near their middles.
  EXPECT_NEAR(right + 1, edge({0.5f, 0.f, 0.f}).x, 1.0);
  EXPECT_NEAR(left, edge({-0.5f, 0.f, 0.f}).x, 1.0);
  EXPECT_NEAR(top + 1, edge({0.f, 0.5f, 0.f}).y, 1.0);
  EXPECT_NEAR(bottom, edge({0.f, -0.5f, 0.f}).y, 1.0);
}

// Seen from behind, a doorway whose back faces are culled marks nothing; drawn two-sided it
// marks its pixels, so geometry drawn where the mark is missing leaves the doorway alone.
TEST_F(EffectPixelsTest, ATwoSidedDoorwayMarksItsPixelsFromBehind) {
  for (const auto& [cullMode, doorwayShowsWall] : {std::pair{2, true}, std::pair{0, false}}) {
    SCOPED_TRACE(cullMode);
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    MakeEngine(services);
    AddCamera({0.f, 0.f, 5.f}, Color::red()).transform().SetEulerAngles({0.f, 180.f, 0.f});
    AddQuad(DoorwayMaterial(cullMode), {0.f, 0.f, 0.f}, {2.f, 2.f, 1.f});
    GameObject& wall = AddQuad(HiddenMaterial(6), {0.f, 0.f, -2.f}, {20.f, 20.f, 1.f});
    wall.transform().SetEulerAngles({0.f, 180.f, 0.f});
    const CapturedFrame frame = Frame();
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2),
                     doorwayShowsWall ? Color::blue() : Color::red()));
    EXPECT_TRUE(Near(Pixel(frame, 3, 3), Color::blue()));
  }
}

// From the centre of a sphere, a direction at longitude `yaw` and latitude `pitch` shows the
// panorama's texel at u = yaw / 360 + 0.5, v = pitch / 180 + 0.5; "_Blend" mixes in the second.
TEST_F(EffectPixelsTest, PanoramaSeenFromInsideShowsTheDirectionsTexel) {
  const std::vector<Color> colors{Color::red(),    Color::green(), Color::blue(),    Color::white(),
                                  Color::yellow(), Color::cyan(),  Color::magenta(), Color::gray()};
  auto first = BlockTexture(64, 32, 4, 2, colors);
  auto second = BlockTexture(64, 32, 1, 1, {Color::black()});
  auto material = std::make_shared<Material>(std::string(kPanoramaShader));
  material->SetTexture("_MainTex", first);
  material->SetTexture("_SecondTex", second);
  material->SetFloat("_Blend", 0.f);
  material->SetInt("_CullMode", 1);
  GameObject& sphere = engine().CreateGameObject("Sphere");
  sphere.transform().SetLocalScale({20.f, 20.f, 20.f});
  sphere.AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshOf(PrimitiveShape::Sphere);
  sphere.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  Camera& camera = AddCamera({0.f, 0.f, 0.f}, Color::black());

  struct Look {
    float yaw, pitch;
  };
  for (const Look look : {Look{-135.f, -45.f}, Look{-45.f, -45.f}, Look{45.f, 40.f},
                          Look{135.f, 40.f}, Look{100.f, -20.f}}) {
    SCOPED_TRACE(::testing::Message() << look.yaw << ", " << look.pitch);
    camera.transform().SetEulerAngles({-look.pitch, look.yaw, 0.f});
    material->SetFloat("_Blend", 0.f);
    const Color32 drawn = Pixel(Frame(), kWidth / 2, kHeight / 2);
    const int column = static_cast<int>((look.yaw / 360.f + 0.5f) * 4.f);
    const int row = look.pitch > 0.f ? 1 : 0;
    EXPECT_TRUE(Near(drawn, colors[static_cast<std::size_t>(row * 4 + column)]));
    material->SetFloat("_Blend", 0.5f);
    EXPECT_TRUE(
        Near(Pixel(Frame(), kWidth / 2, kHeight / 2),
             colors[static_cast<std::size_t>(row * 4 + column)] * 0.5f + Color(0, 0, 0, 0.5f), 6));
    material->SetFloat("_Blend", 1.f);
    EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), Color::black()));
  }
}

// A camera picture of grey paper with a green window, and a red quad over the whole view: the
// picture copied again through the keying material after the scene shows the quad only where
// the picture is green. Without the buffer the quad covers everything.
TEST_F(EffectPixelsTest, ChromaOverlayShowsTheSceneOnlyThroughTheKeyColour) {
  const Color paper(0.8f, 0.78f, 0.75f, 1.f);
  const Color key(0.1f, 0.75f, 0.2f, 1.f);
  auto picture = BlockTexture(
      40, 30, 4, 3,
      {paper, paper, paper, paper, paper, key, key, paper, paper, paper, paper, paper});
  Camera& camera = AddCamera({0.f, 0.f, -5.f});
  camera.backgroundTexture = picture;
  AddQuad(ColorMaterial(Color::red()), {0.f, 0.f, 0.f}, {20.f, 20.f, 1.f});
  auto keying = std::make_shared<Material>(std::string(kChromaKeyShader));
  keying->SetColor("_KeyColor", key);
  keying->SetFloat("_Threshold", 0.1f);
  keying->SetFloat("_Softness", 0.05f);
  auto overlay = std::make_shared<CommandBuffer>();
  overlay->Blit(nullptr, keying);

  EXPECT_TRUE(Near(Pixel(Frame(), 3, 3), Color::red()));
  camera.AddCommandBuffer(CameraEvent::AfterForwardAlpha, overlay);
  camera.AddCommandBuffer(CameraEvent::AfterForwardAlpha, overlay);
  EXPECT_EQ(camera.GetCommandBuffers(CameraEvent::AfterForwardAlpha).size(), 1u);
  const CapturedFrame frame = Frame();
  EXPECT_TRUE(Near(Pixel(frame, 3, 3), paper));
  EXPECT_TRUE(Near(Pixel(frame, kWidth - 3, kHeight - 3), paper));
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 - 6, kHeight / 2), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 + 6, kHeight / 2), Color::red()));
  camera.RemoveCommandBuffer(CameraEvent::AfterForwardAlpha, overlay);
  EXPECT_TRUE(Near(Pixel(Frame(), 3, 3), Color::red()));
}

// The soft edge: a colour between paper and key at a chroma distance inside the soft band is
// partly transparent.
TEST_F(EffectPixelsTest, ChromaKeyEdgeIsSoft) {
  const Color key(0.f, 1.f, 0.f, 1.f);
  const Color between(0.5f, 1.f, 0.5f, 1.f);
  Camera& camera = AddCamera({0.f, 0.f, -5.f});
  camera.backgroundTexture = BlockTexture(8, 8, 1, 1, {between});
  AddQuad(ColorMaterial(Color::black()), {0.f, 0.f, 0.f}, {20.f, 20.f, 1.f});
  auto keying = std::make_shared<Material>(std::string(kChromaKeyShader));
  keying->SetColor("_KeyColor", key);
  // The two lie 0.27 apart in the chroma plane, inside a band from 0.2 to 0.38.
  keying->SetFloat("_Threshold", 0.2f);
  keying->SetFloat("_Softness", 0.18f);
  auto overlay = std::make_shared<CommandBuffer>();
  overlay->Blit(nullptr, keying);
  camera.AddCommandBuffer(CameraEvent::AfterForwardAlpha, overlay);
  const Color32 drawn = Pixel(Frame(), kWidth / 2, kHeight / 2);
  EXPECT_GT(drawn.g, 60);
  EXPECT_LT(drawn.g, 200);
}

}  // namespace
}  // namespace engine::testing
