#include <gtest/gtest.h>

#include "backends/model/gltf_model_importer.h"
#include "engine/assets/shipped_assets.h"
#include "engine/render/light.h"
#include "engine/render/whole_model.h"
#include "platform/storage/file_system.h"
#include "render_fixture.h"
#include "support/temporary_folder.h"
#include "support/triangle_gltf.h"

namespace engine::testing {
namespace {

// The glTF triangle under two nodes: "Base" moved 1 along x, "Arm" below it moved 1 along y and
// scaled by a half, in glTF's right-handed space, so the engine draws the triangle with its
// right-angle corner at (1, 1, -0.25) and legs of 0.5. Ignored transforms would draw it at the
// origin with legs of 1.
class ModelHierarchyPixelsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    testing_support::TriangleGltf triangle;
    triangle.json["nodes"] = {
        {{"name", "Base"}, {"translation", {1, 0, 0}}, {"children", {1}}},
        {{"name", "Arm"}, {"translation", {0, 1, 0}}, {"scale", {0.5, 0.5, 0.5}}, {"mesh", 0}}};
    triangle.json["scenes"] = {{{"nodes", {0}}}};
    ASSERT_TRUE(platform::WriteTextFile(folder / "arm.gltf", triangle.json.dump()));
    platform::Services services;
    services.graphics = testing_support::SharedHeadlessGraphics().device();
    services.modelImporter = &importer;
    services.streamingAssetsPath = folder.path();
    MakeEngine(services);
    auto model = engine().system<ShippedAssets>().LoadAsset("arm.gltf", AssetKind::Model);
    ASSERT_TRUE(model) << model.Error();
    // The model's own material is lit.
    GameObject& sun = engine().CreateGameObject("Sun");
    sun.AddComponent<Light>()->type = LightType::Directional;
    GameObject& object = engine().CreateGameObject("Model");
    object.AddComponent<WholeModel>()->model = std::static_pointer_cast<ModelAsset>(model.Value());
  }

  testing_support::TemporaryFolder folder;
  platform::GltfModelImporter importer;
};

TEST_F(ModelHierarchyPixelsTest, TheMeshIsDrawnWhereItsNodesTransformsPutIt) {
  Camera& camera = AddCamera({0.5f, 0.5f, -4.0f});
  const CapturedFrame frame = Frame();
  auto at = [&](Vector3 point) {
    const Vector3 screen = camera.WorldToScreenPoint(point);
    return Pixel(frame, {screen.x, screen.y});
  };
  EXPECT_FALSE(Near(at({1.1f, 1.1f, -0.25f}), Color::black())) << "inside the placed triangle";
  EXPECT_TRUE(Near(at({1.4f, 1.4f, -0.25f}), Color::black())) << "beyond its scaled hypotenuse";
  EXPECT_TRUE(Near(at({0.2f, 0.2f, -0.5f}), Color::black())) << "where the bare mesh would be";
}

}  // namespace
}  // namespace engine::testing
