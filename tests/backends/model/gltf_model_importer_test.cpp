/*
 * Imports a one-triangle glTF model and checks both the converted geometry and the refusal of
 * damaged input. TriangleGltf builds a valid model whose JSON and buffer a test can alter before
 * turning it into bytes. The importer gets at outside files only through the reader function
 * passed to it, so the tests can record or refuse each request.
 */
#include "backends/model/gltf_model_importer.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/triangle_gltf.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TriangleGltf;

// Fails each request and repeats the URI in the error. A model that imports with this reader has
// its data embedded, and the missing-buffer case finds "gone.bin" in the message.
ModelFileReader NoFiles() {
  return [](std::string_view uri) { return Result<Bytes>::Failure("no file " + std::string(uri)); };
}

TEST(GltfModelImporterTest, TurnsGltfSpaceIntoTheEnginesLeftHandedSpace) {
  auto model = GltfModelImporter().Import(TriangleGltf().Bytes(), NoFiles());
  ASSERT_TRUE(model) << model.Error();
  ASSERT_EQ(model.Value().meshes.size(), 1u);
  const ImportedMesh& mesh = model.Value().meshes[0];
  EXPECT_EQ(mesh.name, "Triangle");
  using P = std::array<float, 3>;
  EXPECT_EQ(mesh.positions, (std::vector<P>{{0, 0, -0.5f}, {1, 0, -0.5f}, {0, 1, -0.5f}}))
      << "z mirrored";
  EXPECT_EQ(mesh.normals, (std::vector<P>{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
  EXPECT_EQ(mesh.uvs, (std::vector<std::array<float, 2>>{{0, 1}, {1, 1}, {0, 0}}))
      << "v counted from the bottom";
  // Mirroring one axis turns a triangle's facing round, so two indices are swapped to keep its
  // front at the front: 0, 1, 2 becomes 0, 2, 1.
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1})) << "winding reversed";
  EXPECT_EQ(mesh.material, 0);
  ASSERT_EQ(model.Value().materials.size(), 1u);
  EXPECT_EQ(model.Value().materials[0].name, "Paint");
  EXPECT_EQ(model.Value().materials[0].baseColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  // -1 stands for no image, as 0 would be a valid index.
  EXPECT_EQ(model.Value().materials[0].baseColorImage, -1);
}

TEST(GltfModelImporterTest, ReadsItsFilesThroughTheReaderOnly) {
  TriangleGltf gltf("triangle.bin");
  std::vector<std::string> asked;
  auto model = GltfModelImporter().Import(gltf.Bytes(), [&](std::string_view uri) {
    asked.emplace_back(uri);
    return Result<Bytes>::Success(gltf.buffer);
  });
  ASSERT_TRUE(model) << model.Error();
  // Comparing the whole list also shows that the buffer was asked for just once.
  EXPECT_EQ(asked, std::vector<std::string>{"triangle.bin"});
  EXPECT_EQ(model.Value().meshes[0].positions.size(), 3u);
}

TEST(GltfModelImporterTest, DamagedModelsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(TriangleGltf&)> damage;
    const char* fragment;
  };
  // Most cases edit the JSON and leave the buffer alone. The one that changes a buffer byte calls
  // EmbedBuffer() afterwards, so that the model carries the new byte.
  const std::vector<Case> cases = {
      {"no JSON", [](TriangleGltf& g) { g.json = "not a model"; }, "not a readable glTF 2.0 model"},
      {"an accessor past its view", [](TriangleGltf& g) { g.json["accessors"][0]["count"] = 4; },
       "reads past the end of its buffer view"},
      {"a view past its buffer",
       [](TriangleGltf& g) { g.json["bufferViews"][2]["byteLength"] = 4000; },
       "does not fit its buffer"},
      {"an index past the vertices", [](TriangleGltf& g) { g.buffer[98] = 7, g.EmbedBuffer(); },
       "an index names vertex 7 of 3"},
      {"an index count that makes no triangles",
       [](TriangleGltf& g) { g.json["accessors"][3]["count"] = 2; }, "no multiple of three"},
      {"lines instead of triangles",
       [](TriangleGltf& g) { g.json["meshes"][0]["primitives"][0]["mode"] = 1; },
       "only triangle lists"},
      {"a missing buffer file", [](TriangleGltf& g) { g.json["buffers"][0]["uri"] = "gone.bin"; },
       "gone.bin"},
      {"positions of another type",
       [](TriangleGltf& g) { g.json["accessors"][0]["type"] = "VEC2"; }, "POSITION"},
      {"no meshes", [](TriangleGltf& g) { g.json.erase("meshes"); }, "no meshes"},
      {"a material that is not there",
       [](TriangleGltf& g) { g.json["meshes"][0]["primitives"][0]["material"] = 3; },
       "names no material 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case, so that damages do not add up and each message belongs to one
    // cause.
    TriangleGltf gltf;
    c.damage(gltf);
    auto model = GltfModelImporter().Import(gltf.Bytes(), NoFiles());
    ASSERT_FALSE(model);
    EXPECT_NE(model.Error().find(c.fragment), std::string::npos) << model.Error();
  }
  // A truncated binary model.
  const Bytes glb = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 200, 0, 0, 0};
  auto model = GltfModelImporter().Import(glb, NoFiles());
  ASSERT_FALSE(model);
  EXPECT_NE(model.Error().find("not a readable glTF 2.0 model"), std::string::npos)
      << model.Error();
}

}  // namespace
}  // namespace platform
