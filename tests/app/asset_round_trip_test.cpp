/*
 * Proves that authoring files survive packing and loading: a test writes small sources, packs them
 * into a bundle, decodes it with a real engine and compares the resulting assets with what went
 * in. AssetHolder gives the template one field per asset to fill, and LoadedTemplate does the
 * loading side and keeps alive what the template needs. A second test loads the packed sample's
 * cover the same way through the engine's own components. The last one skips the bundle and feeds
 * the generated cube model directly to the glTF importer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/content_tools/content_packer.h"
#include "app/content_tools/sample_model.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/model/gltf_model_importer.h"
#include "content_store/bundles/bundle_object_loader.h"
#include "content_tree_fixture.h"
#include "engine/assets/font.h"
#include "engine/assets/model_asset.h"
#include "engine/assets/video_clip.h"
#include "engine/engine.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "support/sample_clips.h"
#include "support/triangle_gltf.h"
#include "support/wave_file.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace testing_content;
using Bytes = std::vector<std::uint8_t>;

// Holds one asset of every type, as content components will.
class AssetHolder : public engine::Component {
 public:
  AssetHolder() : Component(false) {}
  std::shared_ptr<engine::Texture> texture;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Mesh> mesh;
  // Two materials, since they come by different roads: this one from inside a glTF model, the next
  // from a material file.
  std::shared_ptr<engine::Material> modelMaterial;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::VideoClip> video;
  std::shared_ptr<engine::Font> font;
};

// Adds to the process-wide registry, so it has to run before the template naming AssetHolder is
// packed and loaded.
void RegisterAssetHolder() {
  engine::TypeRegistry::Instance()
      .Register<AssetHolder>("AssetHolder", "Tests.AssetHolder")
      .Field("texture", &AssetHolder::texture)
      .Field("sprite", &AssetHolder::sprite)
      .Field("mesh", &AssetHolder::mesh)
      .Field("modelMaterial", &AssetHolder::modelMaterial)
      .Field("material", &AssetHolder::material)
      .Field("clip", &AssetHolder::clip)
      .Field("video", &AssetHolder::video)
      .Field("font", &AssetHolder::font);
}

// pack decodes every video it carries, so the clip is a real one.
const Bytes& SampleVideo() {
  // Read once and kept, so the bytes written to the source folder and those compared after loading
  // are the same buffer.
  static const Bytes video = platform::ReadFileBytes(testing_support::SampleClips::Video()).Value();
  return video;
}
// Eight bytes are enough because the font case compares bytes and draws no glyph.
const Bytes kFont = {'O', 'T', 'T', 'O', 0, 9, 0, 0};

// ASSERT_TRUE leaves only this helper, so after a failed write the calling test continues with the
// failure recorded.
void Write(const fs::path& file, const Bytes& bytes) {
  ASSERT_TRUE(platform::CreateFolder(file.parent_path()));
  ASSERT_TRUE(platform::WriteFileBytes(file, bytes));
}
void Write(const fs::path& file, std::string_view text) {
  Write(file, Bytes(text.begin(), text.end()));
}

// The first object of a packed bundle built the way a device builds it.
struct LoadedTemplate {
  // Fatal assertions cannot be used in a constructor, so errors are recorded with EXPECT and root
  // stays null; callers must check root before using it. The bundle's first object has to be a
  // template, as Content is in the list below.
  explicit LoadedTemplate(const fs::path& bundleFile) {
    auto contents = bundles::DecodeBundle(
        std::make_shared<const Bytes>(platform::ReadFileBytes(bundleFile).Value()));
    EXPECT_TRUE(contents) << contents.Error();
    if (!contents) return;
    loader = std::make_unique<bundles::BundleObjectLoader>(
        contents.Value(),
        bundles::ObjectDecodingContext{engine, &codec, nullptr, {}, "content/magazine/recipe"});
    auto made = loader->Load(contents.Value().objects().front().name);
    EXPECT_TRUE(made) << made.Error();
    if (made) root = &bundles::ObjectAs<engine::ObjectTemplate>(made.Value())->root();
  }
  // Declaration order matters: the engine is given pointers to the codec and importer, and the
  // loader refers to the engine. Members are destroyed in reverse, so the loader goes first and
  // the codec last.
  platform::OpenCvImageCodec codec;
  platform::GltfModelImporter importer;
  engine::Engine engine{{.imageCodec = &codec, .modelImporter = &importer}};
  std::unique_ptr<bundles::BundleObjectLoader> loader;
  const engine::GameObject* root = nullptr;
};

// Every authoring kind through the packer into a bundle and out again as the engine object the
// template's field holds.
TEST(AssetRoundTripTest, EachAuthoringFileBecomesTheEngineAssetItsTemplateNames) {
  RegisterAssetHolder();
  testing_support::TemporaryFolder folder;
  const fs::path src = folder / "src";
  // Works on a copy, so the files added below never touch the sample's own authoring folder.
  fs::copy(SampleAuthoringFolder(), src, fs::copy_options::recursive);
  // Three opaque pixels in a row: red, green, blue. PNG is lossless, so pixel 1 must read back as
  // exactly green.
  const Bytes picture = platform::OpenCvImageCodec()
                            .EncodePng({3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}})
                            .Value();
  testing_support::TriangleGltf triangle("triangle.bin");
  Write(src / "Assets/rgb.png", picture);
  Write(src / "Assets/triangle.gltf", triangle.Bytes());
  Write(src / "Assets/triangle.bin", triangle.buffer);
  // The texture is named by its bundle object, rgb, not by its file. The template's texture field
  // names the same object, which lets the material case expect one shared texture.
  Write(src / "Assets/paint.material",
        R"({"shader": "Unlit/Texture", "properties": {"_MainTex": {"texture": "rgb"}}})");
  // Four samples over two channels make two frames, (0, 16384) and (-16384, 32767). Frame 1,
  // channel 1 is therefore 32767, read back as 32767/32768, just under 1.
  Write(src / "Assets/beep.wav", testing_support::WaveFile({0, 16384, -16384, 32767}, 2, 8000));
  Write(src / "Assets/clip.mp4", SampleVideo());
  Write(src / "Assets/face.otf", kFont);
  // A name with # picks a part of a model: triangle#mesh/0 is the first mesh of the object
  // triangle.
  Write(src / "Templates/holder.json",
        R"({"name": "Content", "components": [{"type": "AssetHolder", "fields": {
      "texture": {"bundle": "rgb"}, "sprite": {"bundle": "icon"}, "mesh": {"bundle": "triangle#mesh/0"},
      "modelMaterial": {"bundle": "triangle#material/0"}, "material": {"bundle": "paint"},
      "clip": {"bundle": "beep"}, "video": {"bundle": "clip.mp4"}, "font": {"bundle": "face"}}}]})");
  // rgb.png is packed twice, as a texture and as a sprite. The sprite's rect starts at x 1 and is
  // 2 wide, which just fits the 3-pixel picture; its texture still has the full width of 3.
  Write(src / "Bundles/Magazine/Recipe/bundle.json", R"({"objects": [
      {"name": "Content", "kind": "template", "file": "Templates/holder.json"},
      {"name": "rgb", "kind": "texture", "file": "Assets/rgb.png"},
      {"name": "icon", "kind": "sprite", "file": "Assets/rgb.png", "rect": [1, 0, 2, 1], "pivot": [0, 0], "pixelsPerUnit": 50},
      {"name": "triangle", "kind": "model", "file": "Assets/triangle.gltf"},
      {"name": "paint", "kind": "material", "file": "Assets/paint.material"},
      {"name": "beep", "kind": "audio", "file": "Assets/beep.wav"},
      {"name": "clip.mp4", "kind": "video", "file": "Assets/clip.mp4"},
      {"name": "face", "kind": "font", "file": "Assets/face.otf"}]})");

  // Each problem is reported before the assertion ends the test, so one run shows them all.
  const auto problems = PackContent(src, folder / "tree", SampleValidator());
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  ASSERT_TRUE(problems.empty());
  LoadedTemplate loaded(folder / "tree/Android/AssetBundles/content/magazine/recipe");
  ASSERT_NE(loaded.root, nullptr);
  const AssetHolder& holder = *loaded.root->GetComponent<AssetHolder>();

  // Each check is a lambda, so a failed ASSERT inside leaves only that check and the remaining
  // kinds are still tested.
  struct Case {
    const char* kind;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"texture",
       [&] {
         ASSERT_NE(holder.texture, nullptr);
         EXPECT_EQ(holder.texture->width(), 3);
         EXPECT_EQ(engine::Color32(holder.texture->GetPixel(1, 0)), engine::Color32(0, 255, 0));
       }},
      {"sprite",
       [&] {
         ASSERT_NE(holder.sprite, nullptr);
         EXPECT_EQ(holder.sprite->rect(), (engine::Rect{1, 0, 2, 1}));
         EXPECT_EQ(holder.sprite->pixelsPerUnit(), 50.0f);
         EXPECT_EQ(holder.sprite->texture()->width(), 3);
       }},
      {"model mesh",
       [&] {
         ASSERT_NE(holder.mesh, nullptr);
         EXPECT_EQ(holder.mesh->vertexCount(), 3);
         // Exact indices, positions and texture coordinates are compared, so a change in the
         // winding or axes the importer delivers shows up here.
         EXPECT_EQ(holder.mesh->triangles(), (std::vector<int>{0, 2, 1}));
         EXPECT_EQ(holder.mesh->vertices()[2], (engine::Vector3{0, 1, -0.5f}));
         EXPECT_EQ(holder.mesh->uv()[2], (engine::Vector2{0, 0}));
       }},
      {"model material",
       [&] {
         ASSERT_NE(holder.modelMaterial, nullptr);
         // Quarters are exact in binary floating point, so plain equality is enough.
         EXPECT_EQ(holder.modelMaterial->color(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
       }},
      {"material file",
       [&] {
         ASSERT_NE(holder.material, nullptr);
         EXPECT_EQ(holder.material->shaderName, "Unlit/Texture");
         EXPECT_EQ(holder.material->mainTexture(), holder.texture)
             << "one texture object, loaded once";
       }},
      {"audio",
       [&] {
         ASSERT_NE(holder.clip, nullptr);
         EXPECT_EQ(holder.clip->channels(), 2);
         EXPECT_EQ(holder.clip->frequency(), 8000);
         EXPECT_FLOAT_EQ(holder.clip->Sample(1, 1), 32767.0f / 32768.0f);
       }},
      {"video",
       [&] {
         ASSERT_NE(holder.video, nullptr);
         EXPECT_EQ(*holder.video->bytes, SampleVideo());
       }},
      {"font",
       [&] {
         ASSERT_NE(holder.font, nullptr);
         EXPECT_EQ(*holder.font->bytes, kFont);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.check();
  }
}

using PackedSampleAssetsTest = PackedSample;

// The sample's cover names a glTF model and a sprite through the application's own components.
TEST_F(PackedSampleAssetsTest, TheCoverTemplateHoldsTheCubeAndTheBadge) {
  LoadedTemplate loaded(tree() / "Android/AssetBundles/content/magazine/cover");
  ASSERT_NE(loaded.root, nullptr);
  const engine::Transform* cube = loaded.root->transform().Find("Cube");
  ASSERT_NE(cube, nullptr);
  const auto& mesh = cube->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  // Six faces with 4 corners each give 24 vertices, as faces do not share corners; two triangles
  // per face give 6 * 2 * 3 = 36 indices.
  EXPECT_EQ(mesh->vertexCount(), 24);
  EXPECT_EQ(mesh->triangles().size(), 36u);
  const auto& materials =
      cube->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->color(), (engine::Color{1.0f, 0.9f, 0.8f, 1.0f}));
  ASSERT_NE(materials[0]->mainTexture(), nullptr);
  EXPECT_EQ(materials[0]->mainTexture()->width(), 256);
  // The whole model beside its parts: its one node draws the same mesh and material.
  auto whole = loaded.loader->LoadAsset("cube", engine::AssetKind::Model);
  ASSERT_TRUE(whole) << whole.Error();
  // The cast relies on having asked for AssetKind::Model above.
  const auto& model = static_cast<const engine::ModelAsset&>(*whole.Value());
  ASSERT_EQ(model.nodes.size(), 1u);
  EXPECT_EQ(model.nodes[0].meshes, std::vector<int>{0});
  ASSERT_EQ(model.meshes.size(), 1u);
  // Compares pointers, not contents: the loader must hand out the same mesh and material objects
  // for the whole model as for its parts.
  EXPECT_EQ(model.meshes[0], mesh);
  EXPECT_EQ(model.materials[0], materials[0]);

  const engine::Transform* badge = loaded.root->transform().Find("Badge");
  ASSERT_NE(badge, nullptr);
  const auto& sprite = badge->gameObject().GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 128, 64}));
  EXPECT_EQ(sprite->pixelsPerUnit(), 1000.0f);
}

TEST(SampleModelTest, TheCubeIsAGltfModelWithItsPictureBesideIt) {
  auto files = MakeSampleModel("cube", "CUBE", 5, 0.1f, 64);
  ASSERT_TRUE(files) << files.Error();
  const Bytes gltf(files.Value().gltf.begin(), files.Value().gltf.end());
  // The importer asks for referenced files by name; a name other than these two gets a failure.
  auto model = platform::GltfModelImporter().Import(gltf, [&](std::string_view uri) {
    using R = platform::Result<Bytes>;
    if (uri == "cube.bin") return R::Success(files.Value().buffer);
    if (uri == "cube.jpg") return R::Success(files.Value().picture);
    return R::Failure("no such file");
  });
  ASSERT_TRUE(model) << model.Error();
  ASSERT_EQ(model.Value().meshes.size(), 1u);
  const platform::ImportedMesh& mesh = model.Value().meshes[0];
  // The edge is 0.1, so a corner such as (0.05, -0.05, 0.05) has 0.05 as its largest absolute
  // coordinate.
  EXPECT_EQ(mesh.positions.size(), 24u);
  EXPECT_EQ(mesh.indices.size(), 36u);
  // Every face's corners sit on the cube's surface, half an edge from the centre.
  for (const auto& p : mesh.positions)
    EXPECT_FLOAT_EQ(std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])}), 0.05f);
  ASSERT_EQ(model.Value().images.size(), 1u);
  EXPECT_EQ(model.Value().images[0].bytes, files.Value().picture);
  // An index into the imported images, so 0 is the picture checked just above.
  EXPECT_EQ(model.Value().materials[0].baseColorImage, 0);
  EXPECT_EQ(MakeSampleModel("cube", "CUBE", 5, 0.1f, 64).Value().gltf, files.Value().gltf)
      << "the same bytes every run";
}

}  // namespace
}  // namespace app
