#include <gtest/gtest.h>

#include "backends/model/gltf_model_importer.h"
#include "engine/assets/shipped_assets.h"
#include "platform/storage/file_system.h"
#include "render_fixture.h"
#include "support/temporary_folder.h"
#include "support/triangle_gltf.h"

namespace engine::testing {
namespace {

// A glTF triangle drawn by the engine: where the camera math puts it, from its front only. A
// model whose handedness or winding were taken over unconverted would be culled, or mirrored.
class ImportedModelPixelsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    testing_support::TriangleGltf triangle;
    const std::string text = triangle.json.dump();
    ASSERT_TRUE(platform::WriteTextFile(folder / "triangle.gltf", text));
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    services.modelImporter = &importer;
    services.streamingAssetsPath = folder.path();
    MakeEngine(services);
    auto mesh = engine().system<ShippedAssets>().LoadAsset("triangle.gltf#mesh/0", AssetKind::Mesh);
    ASSERT_TRUE(mesh) << mesh.Error();
    GameObject& object = engine().CreateGameObject("Triangle");
    object.AddComponent<MeshFilter>()->sharedMesh = std::static_pointer_cast<Mesh>(mesh.Value());
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(ColorMaterial(Color::red()));
  }

  testing_support::TemporaryFolder folder;
  platform::GltfModelImporter importer;
};

TEST_F(ImportedModelPixelsTest, TheFrontFaceIsSeenWhereTheCameraPutsIt) {
  // glTF's front faces +z; in the engine's space the triangle lies at z = -0.5 facing -z.
  Camera& camera = AddCamera({0.3f, 0.3f, -3.0f});
  const CapturedFrame frame = Frame();
  const Vector3 inside = camera.WorldToScreenPoint({0.25f, 0.25f, -0.5f});
  const Vector3 beyondHypotenuse = camera.WorldToScreenPoint({0.7f, 0.7f, -0.5f});
  const Vector3 leftOfIt = camera.WorldToScreenPoint({-0.2f, 0.3f, -0.5f});
  EXPECT_TRUE(Near(Pixel(frame, {inside.x, inside.y}), Color::red()));
  EXPECT_TRUE(Near(Pixel(frame, {beyondHypotenuse.x, beyondHypotenuse.y}), Color::black()));
  EXPECT_TRUE(Near(Pixel(frame, {leftOfIt.x, leftOfIt.y}), Color::black()))
      << "x is kept, not mirrored";
}

TEST_F(ImportedModelPixelsTest, FromBehindTheBackFaceIsCulled) {
  Camera& camera = AddCamera({0.3f, 0.3f, 3.0f});
  camera.transform().SetRotation(Quaternion::Euler(0, 180, 0));
  const CapturedFrame frame = Frame();
  const Vector3 inside = camera.WorldToScreenPoint({0.25f, 0.25f, -0.5f});
  ASSERT_GT(inside.z, 0.0f) << "the triangle is in front of this camera";
  EXPECT_TRUE(Near(Pixel(frame, {inside.x, inside.y}), Color::black()));
}

}  // namespace
}  // namespace engine::testing
